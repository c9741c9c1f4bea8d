// What the buttons run, against the few calls that every front-end
// provides: the buttons' bindings are data (window_definition.h); this runs
// them.
#pragma once

#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "commands.h"
#include "window_definition.h"

namespace dunmere {

// What a front-end's window gives the handlers: its four fields (read and
// written whole, as the conversion commands use them; a text written into a
// field shows from its beginning, its caret before it, so that a result
// wider than the field shows its leading digits), the about box, closing,
// and the error box.
class WindowCalls : public EditFields {
 public:
  // Shows the about box (about_text.h), modal, centred on the window's
  // monitor; returns when it is closed.
  virtual void ShowAboutBox() = 0;
  // Closes the window by its close operation, which ends the program.
  virtual void CloseWindow() = 0;
  // Shows a failure that escaped a handler in the error box: its caption
  // FailureCaption(the application title), the error icon, OK.
  virtual void ShowFailure(std::string_view message) = 0;
};

// The field that shows what `handler` gives (a conversion's result, or
// "false input"), for a screen reader to say once it has run; none for a
// handler that gives nothing to read.
std::optional<Control> ResultField(Handler handler);

// The text `control` shows at start: its definition's, where a field's
// number is written with the decimal separator in force, as a conversion
// writes its results, so that it reads as the numbers typed beside it.
std::string StartText(const ControlDefinition& control);

// What a screen reader says once `handler` has run on `form`: its result
// field's name and text ("result in mils: 1000"), or nothing for a handler
// without a result.
std::string Announcement(Handler handler, const EditFields& form);
// A live region is heard again for the same text only once it was seen
// empty: an announcement is put there this long after emptying it.
inline constexpr int kAnnouncementDelayMilliseconds = 50;

// Runs `handler` on `form`. A failure that escapes it escapes this too.
void RunHandler(Handler handler, WindowCalls& form);

// Runs the handler bound to `control` (nothing for a control without one).
// A failure that escapes it is shown by form.ShowFailure, and the program
// goes on with the window and the fields as the failing step left them.
void Click(Control control, WindowCalls& form);

// What the error box says of a failure.
std::string FailureMessage(const std::exception_ptr& failure);

// One error box at a time: while one is open, a further failure (of a step
// that fails on every event, say) is not shown in a box over it, without
// end, but counted, and said on standard error where there is one.
class FailureBoxes {
 public:
  // Whether a failure is shown in a box now; if so, Closed() follows once
  // the box is closed. False, counting it, while one is open.
  bool Opening() {
    if (open_) {
      ++notShown_;
      return false;
    }
    open_ = true;
    return true;
  }
  void Closed() { open_ = false; }
  // How many failures were not shown in a box.
  int NotShown() const { return notShown_; }

 private:
  bool open_ = false;
  int notShown_ = 0;
};

// The end of the session (logging off, shutting down; where the system
// tells it by a signal, that signal): the program agrees at once, closes a
// box open over the window as by the box's close box, then the window by
// its close operation, and so ends with status 0, as after "ciao". There
// is nothing to save and nothing to ask.
class SessionEndCalls {
 public:
  virtual ~SessionEndCalls() = default;
  // Closes the about box or the error box that is open, if one is.
  virtual void CloseBoxes() = 0;
  virtual void CloseWindow() = 0;
};
void EndSession(SessionEndCalls& calls);

// The error box's caption: the application title, or a blank for an empty
// one (of a program file named .hidden), where a toolkit would show a name
// of its own.
std::string_view FailureCaption(std::string_view applicationTitle);

}  // namespace dunmere
