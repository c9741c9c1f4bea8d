// The number fields: each input's events handed to the module's field
// behaviour, and what it answers carried out in one place (carryOut) with
// the browser's own means. The window's one tip stands below a field.
import { controls, fieldNumber, fieldOf } from "./controls.js";
import { description } from "./description.js";
import { canvas } from "./layout.js";
import { handText, memory, takeJson, textAt, wasm } from "./module.js";

const form = document.getElementById("form");
const tip = document.getElementById("tip");
let fields = 0; // the module's field behaviour

// --- What the module measures of a field, and asks of it. ---
const textWidth = (input) => {
  canvas.font = getComputedStyle(input).font;
  return Math.ceil(canvas.measureText(input.value).width);
};
const roomOf = (input) => {
  const style = getComputedStyle(input);
  return Math.floor(input.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight));
};
export const fieldCalls = {
  fieldTextWidth: (field) => textWidth(fieldOf(field)),
  // Handed over in memory from the module's malloc, which it frees.
  fieldText: (field, sizeAddress) => handText(fieldOf(field).value, sizeAddress),
  setFieldText(field, address, size) {
    const input = fieldOf(field), text = textAt(address, size);
    const changed = text !== input.value;
    input.value = text;
    // A change that no input event tells.
    if (changed) carryOut(input, textChanged(input));
    carryOut(input, fieldEvent(input, "ProgramWrote"));
  },
};

// An event of a field that brings no text (description.fieldEvents), with
// its detail: the focus's reason or loss, by its name.
function fieldEvent(input, event, detail = 0) {
  return takeJson(wasm.dunmere_field_event(fields, description.fieldEvents[event], fieldNumber(input), detail,
                                           input.value.length, roomOf(input)));
}
const textChanged = (input) => fieldEvent(input, "TextChanged");

// What the field does with a text that comes into it, `way` as the
// description names it, over the field as `view` (value and selection)
// finds it, or at `place`: fed to the module's rule in parts.
function insertion(input, way, text, view = input, place = 0) {
  const handle = wasm.dunmere_insertion_begin(fields, fieldNumber(input), description.insertionWays[way],
                                              view.value.length, view.selectionStart, view.selectionEnd, place);
  if (handle === 0) throw new RangeError("no memory to decide an insertion");
  const size = wasm.dunmere_insertion_buffer_size();
  const buffer = new Uint16Array(memory().buffer, wasm.dunmere_insertion_buffer(handle), size);
  for (let start = 0; start < text.length; start += size) {
    const part = text.slice(start, start + size);
    for (let i = 0; i < part.length; ++i) buffer[i] = part.charCodeAt(i);
    if (!wasm.dunmere_insertion_feed(handle, part.length)) break;
  }
  return takeJson(wasm.dunmere_insertion_end(handle));
}

// --- Carrying out what the module answers. ---
let inserting = false; // the page's own insertion is going in
let focusReason = null; // how the focus comes to a field, where the page gives it
let tipTimer = 0;
const restTimers = new Map(); // by input: the pointer's wait to rest on it

// An edit of the user's, which Ctrl+Z undoes: set anew, the selection ends
// the typing before, so that the text is an edit of its own.
const endUndoStep = (input) => input.setSelectionRange(input.selectionStart, input.selectionEnd, input.selectionDirection);
function insert(input, [start, end], text) {
  input.setSelectionRange(start, end);
  inserting = true;
  try {
    if (document.execCommand("insertText", false, text)) return;
    input.setRangeText(text, start, end, "end");
    input.dispatchEvent(new Event("input", { bubbles: true }));
  } finally {
    inserting = false;
  }
}

function showTip(input, { refusal, milliseconds }) {
  const place = input.getBoundingClientRect();
  tip.textContent = refusal ? description.refusals[refusal] : input.value;
  tip.style.left = `${place.left + scrollX}px`;
  tip.style.top = `${place.bottom + scrollY + description.tipGap}px`;
  tip.hidden = false;
  clearTimeout(tipTimer);
  tipTimer = setTimeout(() => carryOut(input, fieldEvent(input, "TipExpired")), milliseconds);
}
function hideTip() {
  clearTimeout(tipTimer);
  tip.hidden = true;
}

// Carries out the answer to an event of `input`. `text` is the text that
// the event brought; `pending`, whether the browser is still to handle the
// event itself. Answers whether it may (it inserts as the rule says).
function carryOut(input, commands, text = "", pending = false) {
  if (commands.takeFocus) focusControl(Number(input.dataset.index), "Drop");
  if (commands.newUndoStep) endUndoStep(input);
  const browserInserts = pending && Boolean(commands.letTheToolkitInsert);
  if (commands.replaced && !browserInserts) insert(input, commands.replaced, text.slice(0, commands.taken));
  // (forgetUndoHistory: the browser bounds a field's undo itself.)
  if (commands.selectAll) input.select();
  if (commands.showFromBeginning) {
    input.setSelectionRange(0, 0);
    input.scrollLeft = 0;
  }
  if (commands.scrollToBeginning) input.scrollLeft = 0;
  if (commands.restAfter !== undefined) restTimers.set(input, setTimeout(() => pointerRests(input), commands.restAfter));
  if (commands.showTip) showTip(input, commands.showTip);
  if (commands.hideTip) hideTip();
  return browserInserts;
}

const pointerRests = (input) => carryOut(input, fieldEvent(input, "PointerRests"));

// Moves the focus to a control; a field comes by it for `reason`, as the
// description names it.
export function focusControl(index, reason = "Key") {
  focusReason = reason;
  controls[index].focus();
  focusReason = null;
}

// The place in a field's text nearest to `clientX`, as the field draws its
// text: after the characters whose middle stands left of it.
function offsetAt(input, clientX) {
  const style = getComputedStyle(input);
  canvas.font = style.font;
  const x = clientX - input.getBoundingClientRect().left - parseFloat(style.borderLeftWidth) -
    parseFloat(style.paddingLeft) + input.scrollLeft;
  const width = (count) => canvas.measureText(input.value.slice(0, count)).width;
  // The widths grow with the count: the first place whose next
  // character's middle stands right of x, by halves.
  let low = 0, high = input.value.length;
  while (low < high) {
    const middle = (low + high) >> 1;
    if (x < (width(middle) + width(middle + 1)) / 2) high = middle;
    else low = middle + 1;
  }
  return low;
}

// --- The events of a field. ---
function wireInsertions(input) {
  input.addEventListener("paste", (event) => {
    const text = event.clipboardData.getData("text/plain");
    if (!carryOut(input, insertion(input, "Pasted", text), text, true)) event.preventDefault();
  });
  // A text dragged over a field may be dropped anywhere on it, its
  // selection too (which the browser refuses as a drop target).
  input.addEventListener("dragover", (event) => {
    if (event.dataTransfer.types.includes("text/plain")) event.preventDefault();
  });
  input.addEventListener("drop", (event) => {
    event.preventDefault();
    const text = event.dataTransfer.getData("text/plain");
    carryOut(input, insertion(input, "Dropped", text, input, offsetAt(input, event.clientX)), text);
  });
  // The browser's own bound stands one character past the longest text,
  // so that it never cuts a text short without a word: an input method's
  // text, which cannot be refused before it goes in, is taken back whole
  // where the rule does not take it.
  input.maxLength = description.maxLength + 1;
  let before = null; // the field before the latest input
  input.addEventListener("beforeinput", (event) => {
    before = { value: input.value, selectionStart: input.selectionStart, selectionEnd: input.selectionEnd };
    if (inserting || !event.data || event.inputType === "insertFromPaste" || event.inputType === "insertFromDrop") return;
    if (!carryOut(input, insertion(input, "Typed", event.data), event.data, true)) event.preventDefault();
  });
  input.addEventListener("input", () => {
    if (input.value.length > description.maxLength && before && !composed(input, before)) return;
    carryOut(input, textChanged(input));
  });
}

// An input method's text, in the field already as the browser tells it
// (it made the text too long): whether it stays, as the rule takes it.
// Where it does not, the field is as it was before.
function composed(input, before) {
  const { start, end } = takeJson(wasm.dunmere_inserted_part(
    before.value.length, before.selectionStart, before.selectionEnd, input.value.length));
  const text = input.value.slice(start, end);
  const commands = insertion(input, "Composed", text, before);
  if (commands.letTheToolkitInsert) return true;
  input.value = before.value;
  input.setSelectionRange(before.selectionStart, before.selectionEnd);
  carryOut(input, commands, text);
  return false;
}

function wireFocusAndPointer(input) {
  input.addEventListener("dblclick", (event) => {
    event.preventDefault();
    carryOut(input, fieldEvent(input, "DoubleClicked"));
  });
  input.addEventListener("mouseenter", () => carryOut(input, fieldEvent(input, "PointerEnters")));
  input.addEventListener("mouseleave", () => {
    clearTimeout(restTimers.get(input));
    carryOut(input, fieldEvent(input, "PointerLeaves"));
  });
  // A click gives the focus, which otherwise comes by a key (onKey), or
  // back to the field that had it as the window is active again.
  let clicked = false;
  input.addEventListener("pointerdown", () => { clicked = document.activeElement !== input; });
  input.addEventListener("focus", () => {
    const reason = clicked ? "Click" : focusReason ?? "Restored";
    clicked = false;
    carryOut(input, fieldEvent(input, "FocusIn", description.focusReasons[reason]));
  });
  input.addEventListener("blur", (event) => {
    // Left for another control of the window, or with the window (another
    // tab, another program, the message box).
    const loss = event.relatedTarget && form.contains(event.relatedTarget) ? "ToAnotherControl" : "WithTheWindow";
    carryOut(input, fieldEvent(input, "FocusOut", description.focusLosses[loss]));
  });
}

// Makes an input one of the window's number fields.
export function wireField(input) {
  if (fields === 0) fields = wasm.dunmere_fields();
  if (fields === 0) throw new RangeError("no memory for the fields");
  wireInsertions(input);
  wireFocusAndPointer(input);
}
