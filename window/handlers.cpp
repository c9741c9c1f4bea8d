/*
 * Carries a click from the control table to the conversion command or window call bound to it, and
 * turns an exception that escapes into text for the error box. The announcement functions run no
 * handler; they look up its result field, so the text is current only after the handler has run.
 */
#include "handlers.h"

#include <algorithm>

#include "number_format.h"

namespace dunmere {

void RunHandler(Handler handler, WindowCalls& form) {
  switch (handler) {
    case Handler::ConvertMillimetresToMils:
      ConvertMillimetresToMils(form);
      break;
    case Handler::ShowAbout:
      form.ShowAboutBox();
      break;
    case Handler::ConvertMilsToMillimetres:
      ConvertMilsToMillimetres(form);
      break;
    case Handler::CloseWindow:
      form.CloseWindow();
      break;
    case Handler::None:
      break;
  }
}

std::string StartText(const ControlDefinition& control) {
  std::string text(control.text);
  if (control.kind == ControlKind::Edit) {
    // With ',' in force, the definition's "39.37" starts as "39,37"; captions of other kinds keep
    // their dots.
    std::replace(text.begin(), text.end(), '.', NumberFormatSettings.DecimalChar);
  }
  return text;
}

namespace {

// The field that `handler` writes its result into, if it writes one.
std::optional<EditField> ResultOf(Handler handler) {
  switch (handler) {
    case Handler::ConvertMillimetresToMils:
      return kMmToMil.output;
    case Handler::ConvertMilsToMillimetres:
      return kMilToMm.output;
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<Control> ResultField(Handler handler) {
  const std::optional<EditField> result = ResultOf(handler);
  if (!result) return std::nullopt;
  return FieldControl(*result);
}

std::string Announcement(Handler handler, const EditFields& form) {
  const std::optional<EditField> result = ResultOf(handler);
  if (!result) return {};
  return std::string(Accessibility(FieldControl(*result)).name) + ": " + form.Text(*result);
}

void Click(Control control, WindowCalls& form) {
  try {
    RunHandler(Definition(control).onClick, form);
  } catch (...) {
    // This call stands outside the try block, so an exception thrown by ShowFailure itself leaves
    // Click.
    form.ShowFailure(FailureMessage(std::current_exception()));
  }
}

std::string FailureMessage(const std::exception_ptr& failure) {
  try {
    // An exception_ptr cannot be inspected directly, so it is rethrown to select a catch clause by
    // type; it must not be null.
    std::rethrow_exception(failure);
  } catch (const std::exception& known) {
    return known.what();
  } catch (...) {
    return "Unknown failure";
  }
}

void EndSession(SessionEndCalls& calls) {
  calls.CloseBoxes();
  calls.CloseWindow();
}

std::string_view FailureCaption(std::string_view applicationTitle) {
  // The result borrows the caller's characters, so the title must outlive it.
  return applicationTitle.empty() ? std::string_view(" ") : applicationTitle;
}

}  // namespace dunmere
