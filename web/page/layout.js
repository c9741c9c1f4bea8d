// The window laid out by the module's layout rule, in the fonts and the
// room the page has: what the rule measures (the faces, text heights,
// captions, fields) and where it puts each control, again as the page's
// width or the text settings in force change.
import { controls } from "./controls.js";
import { description } from "./description.js";
import { setInt32, takeJson, textAt, wasm } from "./module.js";

const form = document.getElementById("form");
export const canvas = document.createElement("canvas").getContext("2d");

// The definition's faces, then the generic family: the browser draws in
// the first it has.
export const faces = `${description.faces.map((face) => `"${face}"`).join(", ")}, ${description.genericFamily}`;
export const cssFont = (height, bold) => `${bold ? "bold " : ""}${-height}px ${faces}`;

// A caption as the page draws it, measured on a probe in the window: in
// the font and the spacing in force, which a user's own style or least
// font size can make larger than the font asked for.
const newProbe = () => {
  const span = document.createElement("span");
  span.className = "probe";
  span.setAttribute("aria-hidden", "true");
  return span;
};
const probe = newProbe();
// What the layout measures, kept: a layout on a phone tries several fonts,
// and each measure costs (setting the canvas's font parses it; a field's
// height lays the page out).
let measured = new Map();
const remembered = (key, measure) => {
  if (!measured.has(key)) measured.set(key, measure());
  return measured.get(key);
};
const useFont = (font) => {
  if (canvas.font !== font) canvas.font = font;
};
// Whether the page draws captions as its canvas measures them, as it does
// unless a user's spacing or least font size is in force: then the probe,
// which lays the page out for each caption, is not needed.
let drawnAsMeasured = true;

// The module's calls for its measures.
export const measures = {
  textHeight(height, bold) {
    // The face's ascent and descent per pixel of size, read once at a
    // large size so that the browser's own rounding drops out (one engine
    // rounds each to the nearest pixel, another up), then each rounded at
    // this size, as desktop font systems do: the same height in every
    // engine.
    const [ascent, descent] = remembered(`extent ${bold}`, () => {
      useFont(cssFont(-2000, bold));
      const metrics = canvas.measureText("0");
      return [metrics.fontBoundingBoxAscent / 2000, metrics.fontBoundingBoxDescent / 2000];
    });
    return Math.round(ascent * -height) + Math.round(descent * -height);
  },
  captionSize(height, bold, address, size, heightAddress) {
    const font = cssFont(height, bold), caption = textAt(address, size);
    const [width, drawnHeight] = remembered(`caption ${font} ${caption}`, () => {
      if (drawnAsMeasured) {
        // Without laying the page out; as high as "0" (the height left 0).
        useFont(font);
        return [Math.ceil(canvas.measureText(caption).width), 0];
      }
      probe.style.font = font;
      probe.textContent = caption;
      const box = probe.getBoundingClientRect();
      return [Math.ceil(box.width), Math.ceil(box.height)];
    });
    setInt32(heightAddress, drawnHeight);
    return width;
  },
  fieldHeight(height, bold) {
    // Each lays the page out: kept by font.
    return remembered(`field ${height} ${bold}`, () => {
      const input = document.createElement("input");
      input.className = "field";
      input.style.font = cssFont(height, bold);
      form.append(input);
      const fieldHeight = input.offsetHeight;
      input.remove();
      return fieldHeight;
    });
  },
};

// A phone's screen, which a finger touches: the window uses it whole.
const touched = matchMedia("(pointer: coarse)");
// The room on the page for the window's client area: the page's width
// (`pageWidth`, the viewport's without a scroll bar) and its height, less
// the body's margins and the window's frame.
function room(pageWidth, pageHeight) {
  const body = getComputedStyle(document.body), frame = getComputedStyle(form);
  const sum = (...values) => values.reduce((total, value) => total + parseFloat(value), 0);
  return {
    across: pageWidth - sum(body.marginLeft, body.marginRight, frame.borderLeftWidth, frame.borderRightWidth),
    down: pageHeight - sum(body.marginTop, body.marginBottom, frame.borderTopWidth, frame.borderBottomWidth),
    frame: sum(frame.borderLeftWidth, frame.borderRightWidth),
    pageWidth,
  };
}

function layOut({ across, down, frame, pageWidth }) {
  // On a phone held upright the window is at least this wide, scrolling
  // down where it must.
  const upright = down > across;
  const leastAcross = touched.matches && upright ? Math.ceil(description.leastUprightPercent * pageWidth / 100) - frame : 0;
  form.dataset.fills = touched.matches ? "screen" : "";
  const layout = takeJson(wasm.dunmere_layout(Math.floor(across), Math.floor(down), leastAcross, touched.matches ? 1 : 0));
  form.dataset.arrangement = layout.stacked ? "stacked" : "defined";
  const [width, height] = layout.client;
  form.style.width = `${width}px`;
  form.style.height = `${height}px`;
  form.style.font = cssFont(...layout.fonts[description.windowFont]);
  description.controls.forEach((control, index) => {
    const element = controls[index];
    // Places are the window's; a control in a group box stands in it.
    const [parentLeft, parentTop] = control.group >= 0 ? layout.places[control.group] : [0, 0];
    const [windowLeft, windowTop, w, h] = layout.places[index];
    const [left, top] = [windowLeft - parentLeft, windowTop - parentTop];
    Object.assign(element.style, { left: `${left}px`, top: `${top}px`, width: `${w}px`, height: `${h}px` });
    if (control.font !== description.windowFont) element.style.font = cssFont(...layout.fonts[control.font]);
  });
}

// Laid out again whenever the page's width changes (on a screen narrower
// than the window it is stacked, and where even that is too wide, scaled
// to fit), or the text settings in force do (a user's style or least font
// size, which change the size of a caption that the page never changes
// itself): once the browser has laid the page out, before it is painted.
const settings = newProbe();
settings.textContent = "mm => mil";
let laidOutRoom = NaN, settingsSeen = "";
// The room now; its height is read again only with its width (a phone
// turned), not as a phone's browser shows and hides its bars.
const roomNow = () => room(document.documentElement.clientWidth, document.documentElement.clientHeight);
function fitToScreen() {
  const now = roomNow();
  const drawn = settings.getBoundingClientRect();
  const seen = `${drawn.width} ${drawn.height}`;
  if (seen !== settingsSeen) {
    settingsSeen = seen;
    canvas.font = settings.style.font;
    const asMeasured = Math.abs(canvas.measureText(settings.textContent).width - drawn.width) < 0.5;
    if (!asMeasured || !drawnAsMeasured) {
      drawnAsMeasured = asMeasured;
      measured = new Map();
      laidOutRoom = NaN;
    }
  }
  if (now.across !== laidOutRoom) {
    laidOutRoom = now.across;
    layOut(now);
  }
  const width = parseFloat(form.style.width), height = parseFloat(form.style.height);
  const scale = Math.min(1, now.across / width);
  form.style.transform = scale < 1 ? `scale(${scale})` : "";
  form.style.marginBottom = `${(scale - 1) * height}px`;
}

// The first layout, for the viewport's width as it is drawn without the
// user's settings, which lays nothing out before the browser does; then
// again only where that was not so, and as the page changes.
export function startLayout() {
  const first = room(innerWidth, innerHeight);
  // In a font smaller than any least size a user sets.
  settings.style.font = cssFont(-9, false);
  form.append(probe, settings);
  laidOutRoom = first.across;
  layOut(first);
  // A mouse plugged into a tablet, or taken away: the window as the pointer has it.
  touched.addEventListener("change", () => {
    laidOutRoom = NaN;
    fitToScreen();
  });
  const observer = new ResizeObserver(fitToScreen);
  observer.observe(document.documentElement);
  observer.observe(settings);
}
