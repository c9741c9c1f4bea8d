// The colours of each role, from the desktop's colours as the browser
// gives them, by the module's colour rule.
import { description } from "./description.js";
import { takeJson, wasm } from "./module.js";

const form = document.getElementById("form");

// The desktop's form and text colours (0xRRGGBB), both read from one probe.
export function desktopColours() {
  const probe = document.createElement("span");
  probe.style.color = "ButtonText";
  probe.style.backgroundColor = "ButtonFace";
  document.body.append(probe);
  const style = getComputedStyle(probe);
  const [textColour, formColour] = [style.color, style.backgroundColor].map((css) => {
    const [r, g, b] = css.match(/\d+/g).map(Number);
    return (r << 16) | (g << 8) | b;
  });
  probe.remove();
  return { formColour, textColour };
}

// Each role's colours from the desktop's; read before the page's layout is
// written, they cost no style pass of their own.
export function paintColours({ formColour, textColour } = desktopColours()) {
  const hex = (colour) => `#${colour.toString(16).padStart(6, "0")}`;
  const roles = new Set(description.controls.map((control) => control.colour));
  for (const role of roles) {
    const { ownBackground, background, text } = takeJson(wasm.dunmere_colours(role, formColour, textColour));
    if (!ownBackground) continue;
    for (const element of form.querySelectorAll(`.colour-${role}`)) {
      element.style.backgroundColor = hex(background);
      element.style.color = hex(text);
    }
  }
}
