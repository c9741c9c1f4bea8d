// The message box (modal, centred, OK its default and its cancel), and
// "ciao": an installed app's window closes, a tab shows that it has ended.
import { description } from "./description.js";
import { wasm } from "./module.js";

const form = document.getElementById("form");
const box = document.getElementById("box");

let boxClosed = null;
export function showBox(caption, text, kind, closed) {
  box.querySelector("#box-caption").textContent = caption;
  const line = box.querySelector("#box-text");
  line.textContent = text;
  // The about text's version stays on one line with its "v".
  const version = description.aboutVersion;
  if (text.endsWith(version)) {
    const unbroken = document.createElement("span");
    unbroken.className = "unbroken";
    unbroken.textContent = version;
    line.textContent = text.slice(0, -version.length);
    line.append(unbroken);
  }
  box.querySelector(".icon").dataset.kind = kind;
  const returnTo = document.activeElement;
  // One line, unless that is wider than the box's rule lets it be on the
  // page's screen, the browser window's page: wrapped then.
  line.style.whiteSpace = "nowrap";
  line.style.maxWidth = "none";
  box.showModal();
  const longest = wasm.dunmere_longest_message_line(document.documentElement.clientWidth);
  if (line.getBoundingClientRect().width > longest) {
    line.style.whiteSpace = "normal";
    line.style.maxWidth = `${longest}px`;
  }
  box.querySelector(".ok").focus();
  boxClosed = () => {
    returnTo?.focus();
    closed?.();
  };
}

export function wireBox() {
  for (const button of box.querySelectorAll("button")) button.addEventListener("click", () => box.close());
  box.addEventListener("close", () => boxClosed?.());
  // A click beside its button leaves the focus on it, so that Enter still closes the box.
  box.addEventListener("mousedown", (event) => {
    if (!event.target.closest("button")) event.preventDefault();
  });
  box.addEventListener("keydown", (event) => {
    // The box's one button takes Enter and Space; Tab stays on it.
    if (event.key === "Tab") event.preventDefault();
  });
  const [buttonWidth, buttonHeight] = description.messageButton;
  box.style.setProperty("--button-width", `${buttonWidth}px`);
  box.style.setProperty("--button-height", `${buttonHeight}px`);
}

export function closeWindow() {
  const ownWindow = window.opener !== null || matchMedia("(display-mode: standalone)").matches ||
    matchMedia("(display-mode: minimal-ui)").matches;
  if (ownWindow) window.close();
  // A tab that the page did not open stays: the window ends, and can be opened again.
  setTimeout(() => {
    form.hidden = true;
    document.getElementById("ended").hidden = false;
    document.querySelector("#ended a").focus();
  }, 0);
}
