// The keys: what the module's key rule says a key does on a control.
import { focusControl } from "./fields.js";
import { description } from "./description.js";
import { takeJson, wasm } from "./module.js";

function keystroke(event) {
  let key = description.keys[event.key];
  if (key === undefined) key = event.key.length === 1 ? description.keys.Printable : description.keys.Other;
  return takeJson(wasm.dunmere_on_key(event.currentTarget.dataset.index, key, event.shiftKey,
                                      event.ctrlKey, event.altKey));
}

// Up and Down in a field move its caret as Left and Right do, by the rule.
function stepCaret(input, forward, extend) {
  const backward = input.selectionDirection === "backward";
  const { anchor, caret } = takeJson(wasm.dunmere_step_caret(
    input.value.length, backward ? input.selectionEnd : input.selectionStart,
    backward ? input.selectionStart : input.selectionEnd, forward ? 1 : 0, extend ? 1 : 0));
  input.setSelectionRange(Math.min(anchor, caret), Math.max(anchor, caret), caret < anchor ? "backward" : "forward");
}

export function onKey(event) {
  // A key on a control in a group box reaches the group box too: each
  // control answers its own keys only.
  if (event.target !== event.currentTarget) return;
  const { action, target } = keystroke(event);
  const actions = description.actions;
  if (action === actions.Toolkit) return;
  event.preventDefault();
  switch (action) {
    case actions.Press:
      event.currentTarget.click();
      break;
    case actions.Focus:
      focusControl(target);
      break;
    case actions.CaretBackward:
    case actions.CaretForward:
      stepCaret(event.currentTarget, action === actions.CaretForward, event.shiftKey);
      break;
    default: // Nothing
      break;
  }
}
