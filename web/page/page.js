// Dunmere in the page: draws the window that the WebAssembly module
// describes and hands its events to the module, whose rules say what a key
// does, what a field takes and what a click runs, and whose handlers run
// the commands. The page draws, measures and passes events on, and moves a
// field's caret and its tip as the browser's own fields do.
"use strict";

(() => {
  document.getElementById("stalled").remove();
  // The window description, read from its own module when the site is
  // made (web/description.cpp) and written in here.
  const description = @DESCRIPTION@;
  const form = document.getElementById("form");
  const box = document.getElementById("box");
  const tip = document.getElementById("tip");
  const canvas = document.createElement("canvas").getContext("2d");
  let module; // the module's exports
  let controls = []; // the elements that draw the controls, by the description's index

  // The first of the definition's faces that the browser has, and the
  // generic family after it: the face the browser would draw in, named
  // alone, so that no font is looked up again and again for a face that
  // is not there (each size of each face is looked up anew).
  const faces = (() => {
    const sample = "mm => mil 0.254";
    const widthIn = (family) => {
      canvas.font = `72px ${family}`;
      return canvas.measureText(sample).width;
    };
    const generic = ["monospace", "serif"].map((family) => [family, widthIn(family)]);
    const found = description.faces.find((face) =>
      generic.every(([family, width]) => widthIn(`"${face}", ${family}`) !== width));
    return found ? `"${found}", ${description.genericFamily}` : description.genericFamily;
  })();
  const cssFont = (height, bold) => `${bold ? "bold " : ""}${-height}px ${faces}`;

  // Texts in the module's memory, as UTF-8: of a given size, or up to a NUL.
  const decoder = new TextDecoder(), encoder = new TextEncoder();
  const bytes = () => new Uint8Array(module.memory.buffer);
  const textAt = (address, size) =>
    decoder.decode(bytes().subarray(address, size === undefined ? bytes().indexOf(0, address) : address + size));
  // A text the module hands over, in memory from its malloc: freed once read.
  const takeText = (address) => {
    if (address === 0) throw new RangeError("no memory for the module's answer");
    const text = textAt(address);
    module.free(address);
    return text;
  };
  const takeJson = (address) => JSON.parse(takeText(address));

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
  // The calls that the module makes of the page.
  const page = {
    textHeight(height, bold) {
      // The face's ascent and descent per pixel of size, read once at a
      // large size so that the browser's own rounding drops out (one module
      // rounds each to the nearest pixel, another up), then each rounded at
      // this size, as desktop font systems do: the same height in every
      // module.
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
      new DataView(module.memory.buffer).setInt32(heightAddress, drawnHeight, true);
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
    fieldText(field, sizeAddress) {
      // Handed over in memory from the module's malloc, which it frees.
      const text = encoder.encode(fieldOf(field).value);
      const address = module.malloc(text.length + 1);
      if (address === 0) throw new RangeError("no memory for a field's text");
      bytes().set(text, address);
      bytes()[address + text.length] = 0;
      new DataView(module.memory.buffer).setInt32(sizeAddress, text.length, true);
      return address;
    },
    setFieldText(field, address, size) {
      const input = fieldOf(field), text = textAt(address, size);
      if (text !== input.value) textChanged(input);
      input.value = text;
      // Shown from its beginning, as the module's calls ask.
      input.setSelectionRange(0, 0);
      input.scrollLeft = 0;
    },
    showAboutBox: () => showBox(description.aboutCaption, description.aboutText, "information"),
    closeWindow,
    showFailure: (address, size) =>
      showBox(description.failureCaption, textAt(address, size), "error", () => module.dunmere_failure_box_closed()),
    logFailure: (address, size) => console.error(`${description.caption}: ${textAt(address, size)}`),
    // Asked when the page starts and when the browser's languages change.
    decimalSeparator: (address, size) =>
      encoder.encodeInto(browserDecimalSeparator(), bytes().subarray(address, address + size)).written,
  };
  const fieldOf = (field) => controls[description.fields[field]];

  // --- What a click gives, said to a screen reader. ---
  const said = document.getElementById("said");
  function click(index) {
    const text = takeText(module.dunmere_click(index));
    if (!text) return;
    // Said again even where it is the same as the last: emptied first.
    said.textContent = "";
    setTimeout(() => { said.textContent = text; }, description.announcementDelay);
  }

  // --- The message box: modal, centred, OK its default and its cancel. ---
  let boxClosed = null;
  function showBox(caption, text, kind, closed) {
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
    const longest = module.dunmere_longest_message_line(document.documentElement.clientWidth);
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

  // --- "ciao": an installed app's window closes; a tab shows that it has ended. ---
  function closeWindow() {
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

  // --- The whole text of a number wider than its field, as the tip shows it. ---
  let tipTimer = 0, tipField = null;
  function wholeText(input) {
    const style = getComputedStyle(input);
    canvas.font = style.font;
    const width = Math.ceil(canvas.measureText(input.value).width);
    const room = input.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    return module.dunmere_shows_whole_text_tip(input.value.length, width, Math.floor(room))
      ? input.value : "";
  }
  function showTip(input, text) {
    if (!text) return;
    const place = input.getBoundingClientRect();
    tipField = input;
    tip.textContent = text;
    tip.style.left = `${place.left + scrollX}px`;
    tip.style.top = `${place.bottom + scrollY + description.tipGap}px`;
    tip.hidden = false;
    clearTimeout(tipTimer);
    tipTimer = setTimeout(() => { tip.hidden = true; }, description.tipMilliseconds);
  }
  const hideTip = () => { tip.hidden = true; };
  // A tip stands for the text it was shown for: its whole text, or why an
  // insertion into it was not taken.
  function textChanged(input) {
    if (input === tipField) hideTip();
  }

  // --- Typing, pastes and drops: decided by the module as the text comes. ---
  // What a field (its value and selection) does with `text` in place of its
  // selection: `taken`, how many of its first UTF-16 units go in, or
  // `refusal`, why it refuses the text whole (null where it does not).
  function decideInsertion(field, text) {
    const insertion = module.dunmere_insertion_begin(field.value.length, field.selectionEnd - field.selectionStart);
    if (insertion === 0) throw new RangeError("no memory to decide an insertion");
    const size = module.dunmere_insertion_buffer_size();
    const buffer = new Uint16Array(module.memory.buffer, module.dunmere_insertion_buffer(insertion), size);
    for (let start = 0; start < text.length; start += size) {
      const part = text.slice(start, start + size);
      for (let i = 0; i < part.length; ++i) buffer[i] = part.charCodeAt(i);
      if (!module.dunmere_insertion_feed(insertion, part.length)) break;
    }
    const { taken, refusal } = takeJson(module.dunmere_insertion_end(insertion));
    return { taken, refusal: refusal ? description.refusals[refusal] : null };
  }
  // Says why a text was refused, where decideInsertion answered so; whether it was.
  function refused(input, decision) {
    if (!decision.refusal) return false;
    showTip(input, decision.refusal);
    return true;
  }
  // Puts the part of a text that the rule takes in place of the selection
  // as an edit of the user's, which Ctrl+Z undoes.
  function insertByRule(input, text, decision = decideInsertion(input, text)) {
    if (refused(input, decision) || decision.taken === 0) return; // nothing to insert: the field stays as it was
    const part = text.slice(0, decision.taken);
    // Set anew, the selection ends the typing before, so that the text is
    // an edit of its own and not more of that typing.
    input.setSelectionRange(input.selectionStart, input.selectionEnd, input.selectionDirection);
    if (document.execCommand("insertText", false, part)) return;
    input.setRangeText(part, input.selectionStart, input.selectionEnd, "end");
    input.dispatchEvent(new Event("input", { bubbles: true }));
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

  // --- The keys: what the module's rule says a key does on a control. ---
  function keystroke(event) {
    let key = description.keys[event.key];
    if (key === undefined) key = event.key.length === 1 ? description.keys.Printable : description.keys.Other;
    return takeJson(module.dunmere_on_key(event.currentTarget.dataset.index, key, event.shiftKey,
                                          event.ctrlKey, event.altKey));
  }
  function onKey(event) {
    // A key on a control in a group box reaches the group box too: each
    // control answers its own keys only.
    if (event.target !== event.currentTarget) return;
    const { action, target, selectsText } = keystroke(event);
    const actions = description.actions;
    if (action === actions.Toolkit) return;
    event.preventDefault();
    const input = event.currentTarget;
    switch (action) {
      case actions.Press:
        input.click();
        break;
      case actions.Focus:
        focusControl(target, selectsText);
        break;
      case actions.CaretBackward:
      case actions.CaretForward: {
        const step = action === actions.CaretForward ? 1 : -1;
        const caret = Math.max(0, Math.min(input.value.length,
          (input.selectionDirection === "backward" ? input.selectionStart : input.selectionEnd) + step));
        if (event.shiftKey) {
          const anchor = input.selectionDirection === "backward" ? input.selectionEnd : input.selectionStart;
          input.setSelectionRange(Math.min(anchor, caret), Math.max(anchor, caret),
                                  caret < anchor ? "backward" : "forward");
        } else {
          input.setSelectionRange(caret, caret);
        }
        break;
      }
      default: // Nothing
        break;
    }
  }

  // Moves the focus to a control, selecting its whole text where the rule says so.
  function focusControl(index, selectsText) {
    const element = controls[index];
    element.focus();
    if (selectsText) element.select();
  }

  // --- The window. ---
  function build() {
    const kinds = description.kinds;
    document.title = description.caption;
    document.querySelector("header h1").textContent = description.caption;
    form.setAttribute("aria-label", description.caption);
    document.body.style.fontFamily = faces;
    tip.style.font = cssFont(...description.tipFont);
    const [buttonWidth, buttonHeight] = description.messageButton;
    box.style.setProperty("--button-width", `${buttonWidth}px`);
    box.style.setProperty("--button-height", `${buttonHeight}px`);
    controls = description.controls.map((control, index) => {
      let element;
      switch (control.kind) {
        case kinds.GroupBox: {
          // A group that holds its controls, its frame and caption drawn
          // by dunmere.css.
          element = document.createElement("div");
          element.className = "group";
          element.setAttribute("role", "group");
          const caption = document.createElement("span");
          caption.className = "group-caption";
          caption.id = `caption-${control.name}`;
          caption.textContent = control.text;
          element.append(caption);
          element.setAttribute("aria-labelledby", caption.id);
          element.setAttribute("aria-description", control.description);
          break;
        }
        case kinds.Label:
          element = document.createElement("span");
          element.textContent = control.text;
          break;
        case kinds.Edit:
          element = document.createElement("input");
          element.type = "text";
          element.value = takeText(module.dunmere_start_text(index));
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
          break;
        default:
          element = document.createElement("button");
          element.type = "button";
          element.textContent = control.text;
          element.setAttribute("aria-description", control.description);
          element.addEventListener("click", () => click(index));
          break;
      }
      // On the arrow path but no tab stop (a group box): reached by the arrow keys only.
      if (description.arrowPath.includes(index) && !control.tabStop) element.tabIndex = -1;
      element.dataset.index = index;
      element.dataset.name = control.name;
      element.classList.add(`colour-${control.colour}`);
      if (control.kind !== kinds.Label) element.addEventListener("keydown", onKey);
      if (control.kind === kinds.Edit) wireField(element);
      return element;
    });
    // In the order a reader goes along them, the tab ring's, each in the
    // group box it belongs to (placed where the first of them is met), the
    // labels last; where they stand is their places'.
    const place = (index) => {
      const group = description.controls[index].group;
      if (group >= 0 && !controls[group].isConnected) form.append(controls[group]);
      if (!controls[index].isConnected) (group >= 0 ? controls[group] : form).append(controls[index]);
    };
    description.arrowPath.forEach(place);
    description.controls.forEach((control, index) => {
      if (control.kind === kinds.Label) place(index);
    });
    // A click beside the controls (on the window, a label, a group box's
    // empty part) leaves the focus where it is, as on the desktop.
    form.addEventListener("mousedown", (event) => {
      if (!event.target.closest("input, button")) event.preventDefault();
    });
  }

  function wireField(input) {
    input.addEventListener("paste", (event) => {
      // A text the field takes whole is pasted by the browser, as any
      // paste; one that it takes without its line breaks at the end, or
      // refuses, the rule inserts or refuses.
      const text = event.clipboardData.getData("text/plain");
      const decision = decideInsertion(input, text);
      if (!decision.refusal && decision.taken === text.length) return;
      event.preventDefault();
      insertByRule(input, text, decision);
    });
    // A text dragged over a field may be dropped anywhere on it, its
    // selection too (which the browser refuses as a drop target).
    input.addEventListener("dragover", (event) => {
      if (event.dataTransfer.types.includes("text/plain")) event.preventDefault();
    });
    input.addEventListener("drop", (event) => {
      // A text dropped goes in where it was dropped, beside the text there
      // and never over it (a whole text selected as Tab gave the field the
      // focus is kept), as an edit that Ctrl+Z undoes; or it is refused whole.
      event.preventDefault();
      const at = offsetAt(input, event.clientX);
      input.focus();
      input.setSelectionRange(at, at);
      insertByRule(input, event.dataTransfer.getData("text/plain"));
    });
    // Typing that would make the text too long is refused, and the field
    // says so. The browser's own bound stands one character past the
    // longest text, so that it never cuts a text short without a word: an
    // input method's text, which cannot be refused before it goes in, is
    // taken back whole once it has made the text too long.
    input.maxLength = description.maxLength + 1;
    let before = null; // the field before the latest input
    input.addEventListener("input", () => {
      if (input.value.length <= description.maxLength || !before) {
        textChanged(input);
        return;
      }
      const taken = input.value.length - (before.value.length - (before.selectionEnd - before.selectionStart));
      const text = input.value.slice(before.selectionStart, before.selectionStart + taken);
      input.value = before.value;
      input.setSelectionRange(before.selectionStart, before.selectionEnd);
      refused(input, decideInsertion(before, text));
    });
    input.addEventListener("beforeinput", (event) => {
      before = { value: input.value, selectionStart: input.selectionStart, selectionEnd: input.selectionEnd };
      if (!event.data || event.inputType === "insertFromPaste" || event.inputType === "insertFromDrop") return;
      // Typed text is taken by the browser, as typed, where the field takes it whole.
      const decision = decideInsertion(input, event.data);
      if (decision.refusal || decision.taken !== event.data.length) {
        event.preventDefault();
        refused(input, decision);
      }
    });
    input.addEventListener("dblclick", (event) => {
      event.preventDefault();
      input.setSelectionRange(0, module.dunmere_double_click_end(input.value.length));
    });
    // The pointer's tip after the desktop's delay, as a tooltip shows.
    let hoverTimer = 0;
    input.addEventListener("mouseenter", () => {
      hoverTimer = setTimeout(() => showTip(input, wholeText(input)), description.pointerTipDelay);
    });
    input.addEventListener("mouseleave", () => {
      clearTimeout(hoverTimer);
      hideTip();
    });
    // A field taking the focus from a click leaves the caret where it went;
    // reached by a key, it has its text selected already (onKey).
    let clicked = false;
    input.addEventListener("pointerdown", () => { clicked = document.activeElement !== input; });
    input.addEventListener("focus", () => {
      const reason = clicked ? "Click" : "Key";
      clicked = false;
      if (description.focusIn[reason].showWholeTextTip) showTip(input, wholeText(input));
    });
    input.addEventListener("blur", (event) => {
      clearTimeout(hoverTimer);
      hideTip();
      // Left for another control of the window, the field shows its text
      // from the first character, its caret there; left with the window
      // (another tab, another program, the message box), it keeps both.
      const loss = event.relatedTarget && form.contains(event.relatedTarget) ? "ToAnotherControl" : "WithTheWindow";
      if (description.showsFromTheBeginning[loss]) {
        input.setSelectionRange(0, 0);
        input.scrollLeft = 0;
      }
    });
  }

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
    const layout = takeJson(module.dunmere_layout(Math.floor(across), Math.floor(down), leastAcross, touched.matches ? 1 : 0));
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
  // At the start the page is laid out for the viewport's width as it is
  // drawn without the user's settings, which lays nothing out before the
  // browser does, and again only where that was not so.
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

  // The colours of each role, from the desktop's colours as the browser gives them.
  function paintColours() {
    // Both read in one style pass: the probes go in together.
    const probes = ["ButtonFace", "ButtonText"].map((css) => {
      const probe = document.createElement("span");
      probe.style.color = css;
      return probe;
    });
    document.body.append(...probes);
    const [formColour, textColour] = probes.map((probe) => {
      const [r, g, b] = getComputedStyle(probe).color.match(/\d+/g).map(Number);
      return (r << 16) | (g << 8) | b;
    });
    for (const probe of probes) probe.remove();
    const hex = (colour) => `#${colour.toString(16).padStart(6, "0")}`;
    const roles = new Set(description.controls.map((control) => control.colour));
    for (const role of roles) {
      const { ownBackground, background, text } = takeJson(module.dunmere_colours(role, formColour, textColour));
      if (!ownBackground) continue;
      for (const element of form.querySelectorAll(`.colour-${role}`)) {
        element.style.backgroundColor = hex(background);
        element.style.color = hex(text);
      }
    }
  }

  // The module, which the page carries in base64 (one file holds a whole
  // version, and nothing waits on a second request), compiled at once: it
  // is small, and the page shows nothing before the window. Given the
  // page's calls.
  function load() {
    const text = document.getElementById("module").textContent;
    let bytes;
    if (Uint8Array.fromBase64) {
      bytes = Uint8Array.fromBase64(text);
    } else {
      const binary = atob(text);
      bytes = new Uint8Array(binary.length);
      for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    }
    const imports = {
      page,
      env: { emscripten_notify_memory_growth() {} },
      wasi_snapshot_preview1: {
        proc_exit(status) { throw new Error(`the module ended with status ${status}`); },
      },
    };
    const exports = new WebAssembly.Instance(new WebAssembly.Module(bytes), imports).exports;
    exports._initialize();
    return exports;
  }

  // The window, once the module is there.
  function start(exports) {
    module = exports;
    module.dunmere_load_separator();
    addEventListener("languagechange", () => module.dunmere_load_separator());
    build();
    // In a font smaller than any least size a user sets.
    settings.style.font = cssFont(-9, false);
    form.append(probe, settings);
    const first = room(innerWidth, innerHeight);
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
    paintColours();
    matchMedia("(prefers-color-scheme: dark)").addEventListener("change", paintColours);
    focusControl(description.firstFocus, description.focusIn.Start.selectAll);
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

  let exports;
  try {
    exports = load();
  } catch (error) {
    document.getElementById("unloaded").hidden = false;
    throw error;
  }
  start(exports);
})();
