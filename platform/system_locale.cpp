/*
 * Joins the platform's separator lookup to the shared number format loader.
 */
#include "system_locale.h"

#include "number_format.h"

namespace dunmere {

void LoadSystemNumberFormatSettings() { LoadNumberFormatSettings(SystemDecimalSeparator()); }

}  // namespace dunmere
