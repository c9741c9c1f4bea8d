// Dunmere in the page: draws the window that the WebAssembly module
// describes and hands its events to the module, whose rules say what a key
// does, what a field does and what a click runs, and whose handlers run the
// commands. The page draws, measures and carries out what the module answers.
import { closeWindow, showBox, wireBox } from "./box.js";
import { desktopColours, paintColours } from "./colours.js";
import { controls } from "./controls.js";
import { description } from "./description.js";
import { fieldCalls, focusControl, wireField } from "./fields.js";
import { onKey } from "./keys.js";
import { cssFont, faces, measures, startLayout } from "./layout.js";
import { load, takeText, textAt, wasm, writeText } from "./module.js";
import { browserDecimalSeparator } from "./system_locale.js";

document.getElementById("stalled").remove();
const form = document.getElementById("form");

// The calls that the module makes of the page.
const page = {
  ...measures,
  ...fieldCalls,
  showAboutBox: () => showBox(description.aboutCaption, description.aboutText, "information"),
  closeWindow,
  showFailure: (address, size) =>
    showBox(description.failureCaption, textAt(address, size), "error", () => wasm.dunmere_failure_box_closed()),
  logFailure: (address, size) => console.error(`${description.caption}: ${textAt(address, size)}`),
  // Asked when the page starts and when the browser's languages change.
  decimalSeparator: (address, size) => writeText(browserDecimalSeparator(), address, size),
};

// What a click gives, said to a screen reader.
const said = document.getElementById("said");
function click(index) {
  const text = takeText(wasm.dunmere_click(index));
  if (!text) return;
  // Said again even where it is the same as the last: emptied first.
  said.textContent = "";
  setTimeout(() => { said.textContent = text; }, description.announcementDelay);
}

// The element that draws a control of the description.
function controlElement(control, index) {
  const kinds = description.kinds;
  switch (control.kind) {
    case kinds.GroupBox: {
      // A group that holds its controls, its frame and caption drawn by dunmere.css.
      const element = document.createElement("div");
      element.className = "group";
      element.setAttribute("role", "group");
      const caption = document.createElement("span");
      caption.className = "group-caption";
      caption.id = `caption-${control.name}`;
      caption.textContent = control.text;
      element.append(caption);
      element.setAttribute("aria-labelledby", caption.id);
      element.setAttribute("aria-description", control.description);
      return element;
    }
    case kinds.Label: {
      const element = document.createElement("span");
      element.textContent = control.text;
      return element;
    }
    case kinds.Edit: {
      const element = document.createElement("input");
      element.type = "text";
      element.value = takeText(wasm.dunmere_start_text(index));
      element.className = "field";
      element.autocomplete = "off";
      element.spellcheck = false;
      element.setAttribute("autocapitalize", "off");
      // Safari corrects what is typed, unless told not to.
      element.setAttribute("autocorrect", "off");
      // A phone's keyboard of letters and digits: none of the numeric
      // ones has E, both separators and both signs.
      element.inputMode = "text";
      element.setAttribute("aria-label", control.accessibleName);
      element.setAttribute("aria-description", control.description);
      return element;
    }
    default: {
      const element = document.createElement("button");
      element.type = "button";
      element.textContent = control.text;
      element.setAttribute("aria-description", control.description);
      element.addEventListener("click", () => click(index));
      return element;
    }
  }
}

// In the order a reader goes along them, the tab ring's, each in the group
// box it belongs to (placed where the first of them is met), the labels
// last; where they stand is their places'.
function placeControls() {
  const place = (index) => {
    const group = description.controls[index].group;
    if (group >= 0 && !controls[group].isConnected) form.append(controls[group]);
    if (!controls[index].isConnected) (group >= 0 ? controls[group] : form).append(controls[index]);
  };
  description.arrowPath.forEach(place);
  description.controls.forEach((control, index) => {
    if (control.kind === description.kinds.Label) place(index);
  });
}

function build() {
  document.title = description.caption;
  document.querySelector("header h1").textContent = description.caption;
  form.setAttribute("aria-label", description.caption);
  document.body.style.fontFamily = faces;
  document.getElementById("tip").style.font = cssFont(...description.tipFont);
  wireBox();
  description.controls.forEach((control, index) => {
    const element = controlElement(control, index);
    // On the arrow path but no tab stop (a group box): reached by the arrow keys only.
    if (description.arrowPath.includes(index) && !control.tabStop) element.tabIndex = -1;
    element.dataset.index = index;
    element.dataset.name = control.name;
    element.classList.add(`colour-${control.colour}`);
    if (control.kind !== description.kinds.Label) element.addEventListener("keydown", onKey);
    controls.push(element);
    if (control.kind === description.kinds.Edit) wireField(element);
  });
  placeControls();
  // A click beside the controls (on the window, a label, a group box's
  // empty part) leaves the focus where it is, as on the desktop.
  form.addEventListener("mousedown", (event) => {
    if (!event.target.closest("input, button")) event.preventDefault();
  });
}

// The window, once the module is there.
// The start goes on in a task of its own, ahead of others where the
// browser lets it (scheduler.yield), so that no task of it is long, even on
// a slow phone, and nothing keeps a tap waiting.
const nextTask = () => globalThis.scheduler?.yield ? scheduler.yield() : new Promise((resolve) => {
  const channel = new MessageChannel();
  channel.port1.onmessage = resolve;
  channel.port2.postMessage(null);
});

async function start() {
  wasm.dunmere_load_separator();
  addEventListener("languagechange", () => wasm.dunmere_load_separator());
  build();
  // Not drawn before it is laid out, should the browser draw in between.
  form.style.opacity = "0";
  await nextTask();
  // What the rest reads of the page (the desktop's colours; the first
  // focus, which measures its field for a tip), it reads before it writes
  // the window's layout, so that it lays the page out once. The
  // definition's start texts fit their fields at any size: the first focus
  // shows no tip, measured before the layout or after.
  const colours = desktopColours();
  focusControl(description.firstFocus, "Start");
  startLayout();
  paintColours(colours);
  matchMedia("(prefers-color-scheme: dark)").addEventListener("change", () => paintColours());
  form.style.opacity = "";
  form.dataset.ready = "true";
  if ("serviceWorker" in navigator && isSecureContext) {
    // The worker that keeps the page looks for a new version at once, in
    // its own time (the browser's own look waits, and one that the page
    // made would end with it): a new version shows on the load after the
    // one that found it, however soon that follows. The browser is asked
    // to install the new version's worker too, which takes over; the
    // first visit registers it. After the window is drawn: none of it
    // keeps the window waiting.
    setTimeout(() => {
      navigator.serviceWorker.controller?.postMessage("check");
      navigator.serviceWorker.register("sw.js").then((registration) => registration.update()).catch(() => {});
    }, 0);
  }
}

try {
  load(page);
} catch (error) {
  document.getElementById("unloaded").hidden = false;
  throw error;
}
start();
