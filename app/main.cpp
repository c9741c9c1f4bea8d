// Dunmere: converts lengths between millimetres and mils.
#include "application.h"
#include "form1.h"
#include "system_locale.h"

int main(int argc, char** argv) {
  dunmere::LoadSystemNumberFormatSettings();
  dunmere::TApplication application(argc, argv);
  dunmere::TForm1 form;
  dunmere::Form1 = &form;
  form.show();
  return application.exec();
}
