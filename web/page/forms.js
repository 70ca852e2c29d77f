// The forms of the program in the page: windows, controls, pictures, timers, the message box,
// menus, the clipboard, downloads and sound. The program (C++) decides everything; this only
// makes the elements it asks for and hands the user's input and the timers' ticks back to it by
// number. Places come in twips: 15 to a CSS pixel.
"use strict";

const RW = (() => {
    const TWIPS = 15;
    const px = (twips) => (twips >= 0 ? Math.floor((twips + 7) / TWIPS) : -Math.floor((-twips + 7) / TWIPS));
    const TITLE = 24; // the title bar above a window's inner area, in CSS pixels
    const GOTHIC = '"RW Gothic", "IPAPGothic", "IPA Pゴシック", "Noto Sans CJK JP", sans-serif';
    const DEFAULT_FONT = "12px " + GOTHIC;

    const elements = new Map(); // number -> what the page made for it
    const windows = new Map();
    let desk = null; // the element that holds every window
    let origin = null; // the main window's inner area on the screen, in twips
    let ended = false;
    let zTop = 1;
    let modal = null;
    let tracing = /[?&]trace\b/.test(location.search);

    // A call into the program by an entry point's name; a name the program does not export is a
    // fault of the page, not something to pass over.
    const call = (name, ...args) => {
        const entry = Module["_" + name];
        if (typeof entry !== "function")
            throw new Error(`the program has no entry point ${name}`);
        if (ended)
            return;
        // A handler runs at one instant, as a tick does: the time it traces and the timers it
        // turns on read the same clock, however long it takes on a busy machine.
        const outer = now;
        if (now === null)
            now = performance.timeOrigin + performance.now();
        try {
            entry(...args);
        } finally {
            now = outer;
        }
        // The timers it turned on wait from that instant.
        if (outer === null && !ended) {
            if (wake !== null)
                clearTimeout(wake);
            pump();
        }
    };

    // ---- Clock and timers: every due tick in order, each at the time it was due. ----------------
    // A hidden tab's timers fire late, if at all; when the page runs again it catches up, so a run
    // makes the same trials as in a visible tab.
    const timers = new Map(); // number -> { interval, due }
    let now = null; // the time a tick is delivered at, while it is delivered
    let wake = null;
    const clockMs = () => (now !== null ? now : performance.timeOrigin + performance.now());
    function pump() {
        wake = null;
        for (;;) {
            let next = null;
            for (const [id, t] of timers)
                if (next === null || t.due < timers.get(next).due)
                    next = id;
            if (next === null)
                return;
            const t = timers.get(next);
            const real = performance.timeOrigin + performance.now();
            if (t.due > real) {
                wake = setTimeout(pump, t.due - real);
                return;
            }
            now = t.due;
            t.due += t.interval;
            try {
                call("rw_ticked", next);
            } finally {
                now = null;
            }
        }
    }
    function timer(id, interval, on) {
        if (on)
            timers.set(id, { interval, due: clockMs() + interval });
        else
            timers.delete(id);
        if (now === null) {
            if (wake !== null)
                clearTimeout(wake);
            pump();
        }
    }
    document.addEventListener("visibilitychange", () => {
        if (!document.hidden && now === null) {
            if (wake !== null)
                clearTimeout(wake);
            pump();
        }
    });

    // Seconds since local midnight of the clock, as the program's generator reads it.
    function clock() {
        const at = new Date(clockMs());
        return at.getHours() * 3600 + at.getMinutes() * 60 + at.getSeconds() + at.getMilliseconds() / 1000;
    }

    // ---- Colours and fonts. --------------------------------------------------------------------
    function css(kind, r, g, b) {
        switch (kind) {
        case 1: return `rgb(${r}, ${g}, ${b})`;
        case 2: return "#000000";
        case 3: return "#efefef";
        default: return null;
        }
    }
    const fontOf = (points, bold) => `${bold ? "bold " : ""}${points}pt ${GOTHIC}`;

    // ---- Windows. ------------------------------------------------------------------------------
    function window_(id, name, caption, left, top, width, height) {
        if (!desk)
            desk = document.getElementById("desk");
        if (!origin)
            origin = { left, top };
        const frame = document.createElement("section");
        frame.className = "rw-window";
        frame.tabIndex = -1; // holds the keyboard when no control of the window can
        frame.hidden = true;
        frame.dataset.name = name;
        frame.setAttribute("role", "dialog");
        frame.setAttribute("aria-label", caption.trim());
        frame.style.left = px(left - origin.left) + "px";
        frame.style.top = px(top - origin.top) + "px";
        const title = document.createElement("header");
        title.className = "rw-title";
        const words = document.createElement("span");
        words.textContent = caption;
        title.append(words);
        const inner = document.createElement("div");
        inner.className = "rw-inner";
        inner.style.width = px(width) + "px";
        inner.style.height = px(height) + "px";
        frame.append(title, inner);
        desk.append(frame);
        const w = { id, frame, inner, menu: [], options: `rw-options-${id}` };
        w.sketch = windows.get(id)?.frame; // the sketch of this window (sketch()), until it shows
        windows.set(id, w);
        elements.set(id, { kind: "window", el: frame, window: w });
        // The program decides what activating a window means (forms/desk.h); the page only tells it.
        frame.addEventListener("pointerdown", () => call("rw_activated", w.id), true);
        frame.addEventListener("focusin", (event) => {
            const at = event.target.closest("[data-rw]");
            if (at && frame.contains(at))
                call("rw_focused", Number(at.dataset.rw));
            else
                call("rw_activated", w.id);
        });
        frame.addEventListener("contextmenu", (event) => {
            event.preventDefault();
            openMenu(w, event.clientX, event.clientY);
        });
        frame.addEventListener("keydown", (event) => keys(w, event));
        frame.addEventListener("paste", (event) => pasteEvent(w, event));
        dragByTitle(frame, title);
        longPress(frame, w);
        fit();
    }

    function show(id) {
        const w = windows.get(id);
        if (!performance.getEntriesByName("rw-first-window").length)
            performance.mark("rw-first-window"); // bench/web/budgets.py reads it
        w.frame.hidden = false;
        w.sketch?.remove();
        fit();
        keepGrip(w.frame);
    }

    function raise(id) {
        windows.get(id).frame.style.zIndex = ++zTop;
    }

    // A closed window lets go of everything the page made for it: its controls, their canvases
    // and its menu.
    function close(id) {
        const w = windows.get(id);
        if (!w)
            return;
        if (openMenuOf === w)
            closeMenu();
        w.frame.remove();
        windows.delete(id);
        for (const [key, e] of elements)
            if (e.window === w)
                elements.delete(key);
        w.menu.length = 0;
        fit();
    }

    // The whole set of windows scaled to fit the page, as the desktop's --scale fit does.
    let deskScale = 1;
    function fit() {
        if (!desk)
            return;
        let right = 0;
        let bottom = 0;
        for (const w of windows.values()) {
            if (w.frame.hidden)
                continue;
            right = Math.max(right, w.frame.offsetLeft + w.frame.offsetWidth);
            bottom = Math.max(bottom, w.frame.offsetTop + w.frame.offsetHeight);
        }
        if (!right || !bottom)
            return;
        deskScale = Math.min(innerWidth / (right + 16), innerHeight / (bottom + 16), 2);
        desk.style.transform = `scale(${deskScale})`;
        // What a title bar's button must grow by upwards to stay 24 pixels tall on the screen (a
        // change of it restyles every window, so only when it changes).
        const grow = Math.max(0, 25 / deskScale - 24) + "px"; // a pixel to spare against rounding
        if (grow !== (desk.style.getPropertyValue("--title-grow") || "0px"))
            desk.style.setProperty("--title-grow", grow);
        for (const w of windows.values())
            hitAreas(w);
    }

    // Every control a finger presses has a hit area of at least 24 by 24 CSS pixels on the screen,
    // and of 44 by 44 where the space around it allows, without a change to what is drawn: an
    // invisible margin around it (the ::after of .rw-hit) that reaches at most half way to the
    // next control a finger presses, and stays inside the window.
    const FINGER = 44;
    function hitAreas(w) {
        const pressed = [...w.inner.querySelectorAll(":scope > button, :scope > .rw-option, :scope > .rw-number")]
            .filter((e) => !e.hidden && e.offsetWidth);
        const boxes = pressed.map((e) => ({ l: e.offsetLeft, t: e.offsetTop, r: e.offsetLeft + e.offsetWidth,
                                              b: e.offsetTop + e.offsetHeight }));
        const want = FINGER / deskScale;
        const width = w.inner.offsetWidth;
        const height = w.inner.offsetHeight;
        pressed.forEach((e, k) => {
            const me = boxes[k];
            const grow = (size) => Math.max(0, (want - size) / 2);
            let [left, right, up, down] = [grow(me.r - me.l), grow(me.r - me.l), grow(me.b - me.t), grow(me.b - me.t)];
            left = Math.min(left, me.l);
            right = Math.min(right, width - me.r);
            up = Math.min(up, me.t);
            down = Math.min(down, height - me.b);
            boxes.forEach((other, j) => {
                if (j === k)
                    return;
                const across = other.t < me.b + down && other.b > me.t - up; // beside it
                const along = other.l < me.r + right && other.r > me.l - left; // above or below it
                if (across && other.r <= me.l)
                    left = Math.min(left, (me.l - other.r) / 2);
                if (across && other.l >= me.r)
                    right = Math.min(right, (other.l - me.r) / 2);
                if (along && other.b <= me.t)
                    up = Math.min(up, (me.t - other.b) / 2);
                if (along && other.t >= me.b)
                    down = Math.min(down, (other.t - me.b) / 2);
            });
            e.classList.add("rw-hit");
            e.style.setProperty("--hit", `${-up}px ${-right}px ${-down}px ${-left}px`);
        });
    }
    addEventListener("resize", () => {
        fit();
        for (const w of windows.values())
            keepGrip(w.frame);
    });

    // However a window is dragged, and whatever becomes of the page's size, a grip of its title
    // bar stays on the page for the pointer or a finger to bring it back.
    // 48 px to hold, beside the menu button at the title's right end, and the frame's border.
    const GRIP = 48 + 44 + 2;
    function keepGrip(frame) {
        const bounds = desk.getBoundingClientRect();
        const left = (x) => (x - bounds.left) / deskScale; // page pixels to the desk's
        const top = (y) => (y - bounds.top) / deskScale;
        const minLeft = left(GRIP) - frame.offsetWidth;
        const maxLeft = left(innerWidth - GRIP);
        const minTop = top(0);
        const maxTop = top(innerHeight) - TITLE - 2; // the frame's border above the title
        const x = Math.min(Math.max(frame.offsetLeft, minLeft), maxLeft);
        const y = Math.min(Math.max(frame.offsetTop, minTop), maxTop);
        if (x !== frame.offsetLeft)
            frame.style.left = x + "px";
        if (y !== frame.offsetTop)
            frame.style.top = y + "px";
    }

    function dragByTitle(frame, title) {
        title.addEventListener("pointerdown", (event) => {
            const start = { x: event.clientX, y: event.clientY, left: frame.offsetLeft, top: frame.offsetTop };
            const scale = deskScale;
            // Moves keep coming when the pointer leaves the page.
            title.setPointerCapture?.(event.pointerId);
            const move = (e) => {
                frame.style.left = start.left + (e.clientX - start.x) / scale + "px";
                frame.style.top = start.top + (e.clientY - start.y) / scale + "px";
                keepGrip(frame);
            };
            const up = () => {
                title.removeEventListener("pointermove", move);
                title.removeEventListener("pointerup", up);
                title.removeEventListener("pointercancel", up);
                keepGrip(frame);
            };
            title.addEventListener("pointermove", move);
            title.addEventListener("pointerup", up);
            title.addEventListener("pointercancel", up);
        });
    }

    // ---- Controls. -----------------------------------------------------------------------------
    function control(windowId, id, kind, name, caption, parent, left, top, width, height) {
        const w = windows.get(windowId);
        let el;
        const box = (e) => {
            e.style.left = px(left) + "px";
            e.style.top = px(top) + "px";
            e.style.width = px(width) + "px";
            e.style.height = px(height) + "px";
        };
        const entry = { kind, window: w, name };
        switch (kind) {
        case "button":
            el = document.createElement("button");
            el.type = "button";
            el.textContent = caption;
            el.addEventListener("click", () => call("rw_clicked", id));
            el.dataset.rw = id;
            box(el);
            break;
        case "option": {
            el = document.createElement("label");
            el.className = "rw-option";
            const input = document.createElement("input");
            input.type = "radio";
            input.name = w.options;
            // The browser checks the pressed one at once; the program then shows every option of
            // the window as it decided (forms/desk.h). Cancelling the click instead would make the
            // browser put its old state back over the program's.
            input.addEventListener("click", () => call("rw_clicked", id));
            input.dataset.rw = id;
            el.append(input, document.createTextNode(caption));
            entry.input = input;
            box(el);
            break;
        }
        case "label":
            el = document.createElement("div");
            el.className = "rw-label";
            entry.text = document.createElement("span");
            entry.text.textContent = caption;
            el.append(entry.text);
            box(el);
            break;
        case "line":
            el = document.createElement("div");
            el.className = "rw-line";
            el.style.left = px(left) + "px";
            el.style.top = px(top) + "px";
            el.style.width = Math.max(1, px(width) + 1) + "px";
            el.style.height = Math.max(1, px(height) + 1) + "px";
            break;
        case "picture":
        case "picture-plain": {
            el = document.createElement("div");
            el.className = kind === "picture" ? "rw-picture rw-bordered" : "rw-picture";
            box(el);
            const border = kind === "picture" ? 4 : 0; // two pixels each side, as on the desktop
            entry.width = px(width) - border;
            entry.height = px(height) - border;
            entry.image = canvas(entry.width, entry.height);
            entry.layerCanvas = canvas(entry.width, entry.height);
            entry.layerCanvas.hidden = true;
            entry.children = document.createElement("div");
            entry.children.className = "rw-children";
            el.append(entry.image, entry.layerCanvas, entry.children);
            el.tabIndex = 0;
            el.dataset.rw = id;
            entry.scale = { width: entry.width * TWIPS, height: entry.height * TWIPS };
            entry.back = "#efefef";
            entry.fore = "#000000";
            entry.font = DEFAULT_FONT;
            entry.fontPx = 12;
            entry.stretch = 1;
            entry.target = entry.image;
            break;
        }
        case "number":
            // The number pad on a touch screen; the Up and Down keys step it. Each whole number
            // within the range goes to the program as it is typed; anything else is put back to the
            // number shown last once the box is left or takes Enter.
            el = document.createElement("input");
            el.type = "number";
            el.inputMode = "numeric";
            el.step = "1";
            el.className = "rw-number";
            el.dataset.rw = id;
            entry.number = 0;
            el.addEventListener("input", () => {
                const text = el.value.trim();
                const n = Number(text);
                if (/^-?\d+$/.test(text) && n >= entry.least && n <= entry.most && n !== entry.number) {
                    entry.number = n;
                    call("rw_number", id, n);
                }
            });
            el.addEventListener("blur", () => putBack(entry));
            el.addEventListener("keydown", (event) => event.key === "Enter" && putBack(entry));
            box(el);
            break;
        case "list":
            // Lines that scroll: the keyboard scrolls them from the focus, a finger and the wheel
            // anywhere on them.
            el = document.createElement("div");
            el.className = "rw-list rw-bordered";
            el.setAttribute("role", "list");
            el.tabIndex = 0;
            el.dataset.rw = id;
            box(el);
            break;
        case "sprite": {
            const picture = elements.get(parent);
            el = document.createElement("canvas");
            el.className = "rw-sprite";
            el.style.width = px(width) + "px"; // placed by move(), as a translation
            el.style.height = px(height) + "px";
            el.tabIndex = -1; // the walker is looked at, not stopped at with Tab
            picture.children.append(el);
            break;
        }
        }
        el.dataset.name = name;
        entry.el = el;
        elements.set(id, entry);
        if (kind !== "sprite")
            w.inner.append(el);
    }

    function putBack(e) {
        if (e.el.value !== String(e.number))
            e.el.value = e.number;
    }

    function canvas(width, height) {
        const c = document.createElement("canvas");
        const ratio = devicePixelRatio || 1;
        c.width = Math.round(width * ratio);
        c.height = Math.round(height * ratio);
        c.style.width = width + "px";
        c.style.height = height + "px";
        return c;
    }

    function set(id, property, value) {
        const e = elements.get(id);
        if (!e)
            return;
        switch (property) {
        case "enabled": {
            if (e.kind === "menu") {
                e.enabled = !!value;
                break;
            }
            // The program has handed the focus on before this, where it had somewhere to go.
            const focused = !value && document.activeElement === (e.input || e.el);
            if (e.input)
                e.input.disabled = !value, e.el.classList.toggle("rw-disabled", !value);
            else
                e.el.disabled = !value;
            if (focused)
                e.window.frame.focus();
            break;
        }
        case "visible": e.el.hidden = !value; break;
        case "announce": say(e.window, value); break;
        case "menuButton": addMenuButton(e.window, value); break;
        case "caption": e.text.textContent = value; break;
        case "value": e.input.checked = !!value; break;
        case "group": e.input.name = `${e.window.options}-${value}`; break;
        case "range": [e.least, e.most] = value.split(" ").map(Number); [e.el.min, e.el.max] = [e.least, e.most]; break;
        case "number": e.number = Number(value); e.el.value = value; break;
        case "label": e.el.setAttribute("aria-label", value); break;
        case "description": e.el.setAttribute("aria-description", value); break;
        case "focus": (e.input || e.el).focus(); e.kind === "number" && e.el.select(); break;
        case "restore": {
            const frame = e.kind === "window" ? e.el : e.window.frame;
            if (!frame.contains(document.activeElement)) {
                (e.input || e.el).focus();
                e.kind === "number" && e.el.select(); // what is typed replaces it
            }
            break;
        }
        case "back": e.el.parentElement && e.el.parentElement.prepend(e.el); break;
        case "visibleWidth": e.text.style.width = px(Number(value)) + "px"; e.el.style.justifyContent = "flex-start"; break;
        }
    }

    // A line a row; a line that begins with a tab needs the reader's attention.
    function lines(id, text) {
        const e = elements.get(id);
        const top = e.el.scrollTop;
        e.el.replaceChildren(...text.split("\n").map((line) => {
            const row = document.createElement("div");
            row.setAttribute("role", "listitem");
            if (line.startsWith("\t"))
                row.className = "rw-attention";
            row.textContent = line.replace(/^\t/, "");
            return row;
        }));
        if (top)
            e.el.scrollTop = top; // a layout at once: only where the reader had scrolled
    }

    function font(id, points, bold, spacing) {
        const e = elements.get(id);
        if (!points)
            return;
        if (e.kind.startsWith("picture")) {
            e.font = fontOf(points, bold);
            e.fontPx = (points * 4) / 3;
            return;
        }
        e.el.style.font = fontOf(points, bold);
        if (spacing)
            e.el.style.letterSpacing = spacing + "px";
    }

    function colour(id, which, kind, r, g, b) {
        const e = elements.get(id);
        const value = css(kind, r, g, b);
        if (e.kind.startsWith("picture")) {
            if (which === "back")
                e.back = value || "#efefef";
            else
                e.fore = value || "#000000";
            return;
        }
        if (which === "back")
            e.el.style.background = value || "";
        else
            e.el.style.color = value || "";
    }

    // ---- Pictures: a persistent image in the user scale. ---------------------------------------
    function scale(id, width, height) {
        elements.get(id).scale = { width, height };
    }
    function scaleOf(id, across) {
        const s = elements.get(id).scale;
        return across ? s.width : s.height;
    }
    const mapX = (e, x) => Math.floor((x * e.width) / e.scale.width + 0.5);
    const mapY = (e, y) => Math.floor((y * e.height) / e.scale.height + 0.5);
    function context(e) {
        const c = e.target.getContext("2d");
        const ratio = e.target.width / e.width;
        c.setTransform(ratio, 0, 0, ratio, 0, 0);
        return c;
    }

    // Lines on whole device pixels, as the desktop snaps them: logical pixel p starts at device
    // pixel round(p * ratio), and a line is max(1, floor(ratio)) device pixels wide at any ratio,
    // so every line is equally wide and crisp.
    function cover(e, c, x0, y0, x1, y1, area) {
        const ratio = e.target.width / e.width;
        const dev = (v) => Math.floor(v * ratio + 0.5);
        const width = Math.max(1, Math.floor(ratio));
        const [left, right] = x0 <= x1 ? [x0, x1] : [x1, x0];
        const [top, bottom] = y0 <= y1 ? [y0, y1] : [y1, y0];
        const endX = area ? dev(right + 1) : dev(right) + width;
        const endY = area ? dev(bottom + 1) : dev(bottom) + width;
        c.setTransform(1, 0, 0, 1, 0, 0);
        c.fillRect(dev(left), dev(top), endX - dev(left), endY - dev(top));
    }

    function line(id, x1, y1, x2, y2, kind, r, g, b, isBox, filled) {
        const e = elements.get(id);
        const c = e.target.getContext("2d");
        c.fillStyle = css(kind, r, g, b) || e.fore;
        const [a, bx] = [mapX(e, x1), mapX(e, x2)];
        const [p, q] = [mapY(e, y1), mapY(e, y2)];
        if (isBox) {
            if (filled) {
                cover(e, c, a, p, bx, q, true);
            } else {
                cover(e, c, a, p, bx, p, false);
                cover(e, c, a, q, bx, q, false);
                cover(e, c, a, p, a, q, false);
                cover(e, c, bx, p, bx, q, false);
            }
            return;
        }
        // Every pixel from one end to the other, both included.
        if (a === bx || p === q) {
            cover(e, c, a, p, bx, q, false);
            return;
        }
        const steps = Math.max(Math.abs(bx - a), Math.abs(q - p));
        for (let k = 0; k <= steps; ++k) {
            const x = Math.round(a + ((bx - a) * k) / steps);
            const y = Math.round(p + ((q - p) * k) / steps);
            cover(e, c, x, y, x, y, false);
        }
    }

    function print(id, x, y, text) {
        const e = elements.get(id);
        const c = context(e);
        c.font = e.font;
        c.fillStyle = e.fore;
        c.textBaseline = "top";
        const left = mapX(e, x);
        const top = mapY(e, y);
        if (e.stretch !== 1) {
            c.translate(left, top);
            c.scale(e.stretch, 1);
            c.fillText(text, 0, 0);
        } else {
            c.fillText(text, left, top);
        }
    }

    function measure(e) {
        const c = e.image.getContext("2d");
        c.font = e.font;
        return c;
    }
    function textWidth(id, text) {
        const e = elements.get(id);
        return (measure(e).measureText(text).width * e.stretch * e.scale.width) / e.width;
    }
    // A text line is as high as on the desktop, whose Qt takes the face's Windows ascent and
    // descent for it, each to a 64th of a pixel (browsers round to whole pixels, and take other
    // metrics on other systems).
    const sixtyFourths = (v) => Math.round(v * 64) / 64;
    function lineHeight(e) {
        const face = window.RW_FACE;
        if (face)
            return sixtyFourths(face.ascent * e.fontPx) + sixtyFourths(face.descent * e.fontPx);
        const m = measure(e).measureText("酔Ag");
        return Math.ceil((m.fontBoundingBoxAscent || 12) + (m.fontBoundingBoxDescent || 3));
    }
    function textHeight(id) {
        const e = elements.get(id);
        return (lineHeight(e) * e.scale.height) / e.height;
    }
    function pixel(id, across) {
        const e = elements.get(id);
        return across ? e.scale.width / e.width : e.scale.height / e.height;
    }
    function condense(id, lines) {
        const e = elements.get(id);
        const c = measure(e);
        const widest = Math.max(...lines.map((l) => c.measureText(l).width));
        e.stretch = widest > e.width - 1 ? (e.width - 1) / widest : 1;
    }

    function cls(id) {
        const e = elements.get(id);
        const c = e.target.getContext("2d");
        c.setTransform(1, 0, 0, 1, 0, 0);
        c.fillStyle = e.back;
        c.fillRect(0, 0, e.target.width, e.target.height);
    }

    function move(pictureId, spriteId, left, top) {
        const picture = elements.get(pictureId);
        const sprite = elements.get(spriteId);
        // A move of its own layer: nothing is painted again for it.
        sprite.el.style.transform = `translate(${mapX(picture, left)}px, ${mapY(picture, top)}px)`;
    }

    function bitmap(id, pixels, width, height) {
        const el = elements.get(id).el;
        el.width = width;
        el.height = height;
        const image = new ImageData(width, height);
        const bytes = image.data; // byte by byte: an array a pixel costs the page's start dearly
        for (let k = 0; k < pixels.length; ++k) {
            const p = pixels[k];
            bytes[4 * k] = (p >>> 16) & 255;
            bytes[4 * k + 1] = (p >>> 8) & 255;
            bytes[4 * k + 2] = p & 255;
            bytes[4 * k + 3] = (p >>> 24) & 255;
        }
        el.getContext("2d").putImageData(image, 0, 0);
    }

    // The layer: the image copied, then drawn over by the program's own operations.
    function layer(id, visible) {
        elements.get(id).layerCanvas.hidden = !visible;
    }
    function layerBegin(id) {
        const e = elements.get(id);
        const c = e.layerCanvas.getContext("2d");
        c.setTransform(1, 0, 0, 1, 0, 0);
        c.drawImage(e.image, 0, 0);
        e.target = e.layerCanvas;
    }
    function layerEnd(id) {
        elements.get(id).target = elements.get(id).image;
    }
    function shown(e) {
        return e.layerCanvas.hidden ? e.image : e.layerCanvas;
    }

    // ---- Keyboard, menus and the message box. --------------------------------------------------
    function tabOrder(windowId, ids) {
        ids.forEach((id, k) => {
            const e = elements.get(id);
            if (e && e.kind !== "sprite")
                (e.input || e.el).tabIndex = k + 1;
        });
    }

    // What the window says to a screen reader, once: one polite live region a window, changed only
    // when the program has something to say (a recorded trial, the end of a run).
    function say(w, text) {
        if (!w.said) {
            w.said = document.createElement("div");
            w.said.className = "rw-said";
            w.said.setAttribute("role", "status");
            w.said.setAttribute("aria-live", "polite");
            w.frame.append(w.said);
        }
        w.said.textContent = text;
    }

    // The window's menu within a finger's reach: a button in its title bar.
    function addMenuButton(w, name) {
        const title = w.frame.querySelector(".rw-title");
        const button = document.createElement("button");
        button.type = "button";
        button.className = "rw-menu-button";
        button.setAttribute("aria-label", name);
        button.setAttribute("aria-haspopup", "menu");
        button.title = name;
        button.textContent = "☰";
        button.addEventListener("pointerdown", (event) => event.stopPropagation()); // no drag
        button.addEventListener("click", () => {
            const r = button.getBoundingClientRect();
            openMenu(w, r.left, r.bottom);
        });
        title.append(button);
    }

    // A table for screen readers over controls placed one by one: rows that own the controls
    // (aria-owns), the first row's as column headings, each row's first as its heading. The
    // controls stay where they are on the screen; only the accessibility tree is regrouped.
    function table(windowId, name, rows) {
        const w = windows.get(windowId);
        const grid = document.createElement("div");
        grid.setAttribute("role", "table");
        grid.setAttribute("aria-label", name);
        grid.className = "rw-table";
        rows.forEach((ids, r) => {
            const row = document.createElement("div");
            row.setAttribute("role", "row");
            ids.forEach((id, c) => {
                const e = elements.get(id);
                e.el.id = e.el.id || `rw-${id}`;
                e.el.setAttribute("role", r === 0 ? "columnheader" : c === 0 ? "rowheader" : "cell");
                e.el.removeAttribute("aria-live"); // a table is read on demand, not announced
            });
            row.setAttribute("aria-owns", ids.map((id) => `rw-${id}`).join(" "));
            grid.append(row);
        });
        w.inner.append(grid);
    }

    // What a picture shows, as a table that screen readers read in its place; it is never drawn.
    function describe(windowId, pictureId, name, rows) {
        const w = windows.get(windowId);
        const picture = elements.get(pictureId);
        if (!w || !picture)
            return;
        // Never drawn: a table would not shrink to nothing in the window's corner as a div does.
        const table = document.createElement("table");
        table.className = "rw-unseen";
        table.id = `rw-described-${pictureId}`;
        table.setAttribute("aria-label", name);
        rows.forEach((cells, r) => {
            const line = table.insertRow();
            for (const text of cells) {
                const cell = document.createElement(r === 0 ? "th" : "td");
                cell.textContent = text;
                line.append(cell);
            }
        });
        document.getElementById(table.id)?.remove();
        w.inner.append(table);
        picture.el.setAttribute("aria-describedby", table.id);
    }

    function menu(windowId, id, text, kind, shortcut) {
        const w = windows.get(windowId);
        const item = { id, text, kind, shortcut, enabled: true, checked: false };
        w.menu.push(item);
        if (id)
            elements.set(id, { kind: "menu", el: null, window: w, get enabled() { return item.enabled; }, set enabled(v) { item.enabled = v; } });
    }

    let openMenuOf = null;
    function openMenu(w, x, y) {
        if (modal || ended || !w.menu.length)
            return;
        closeMenu();
        openMenuOf = w;
        call("rw_menu_opening", w.id);
        const list = document.createElement("div");
        list.className = "rw-menu";
        list.setAttribute("role", "menu");
        for (const item of w.menu) {
            if (item.kind === 2) {
                list.append(document.createElement("hr"));
                continue;
            }
            const entry = document.createElement("button");
            entry.type = "button";
            entry.setAttribute("role", item.kind === 1 ? "menuitemcheckbox" : "menuitem");
            if (item.kind === 1)
                entry.setAttribute("aria-checked", String(item.checked));
            entry.textContent = (item.kind === 1 ? (item.checked ? "✓ " : "　 ") : "") + item.text;
            entry.disabled = !item.enabled;
            entry.addEventListener("click", () => {
                closeMenu();
                choose(item);
            });
            list.append(entry);
        }
        document.body.append(list);
        list.style.left = Math.min(x, innerWidth - list.offsetWidth) + "px";
        list.style.top = Math.min(y, innerHeight - list.offsetHeight) + "px";
        list.querySelector("button:not(:disabled)")?.focus();
        closeOutsideSoon = setTimeout(() => addEventListener("pointerdown", closeOutside, true));
    }
    let closeOutsideSoon = null;
    function choose(item) {
        if (!item.enabled)
            return;
        if (item.kind === 1)
            item.checked = !item.checked;
        call("rw_clicked", item.id);
    }
    function closeOutside(event) {
        if (!event.target.closest(".rw-menu"))
            closeMenu();
    }
    function closeMenu() {
        openMenuOf = null;
        clearTimeout(closeOutsideSoon);
        removeEventListener("pointerdown", closeOutside, true);
        document.querySelectorAll(".rw-menu").forEach((m) => m.remove());
    }
    addEventListener("keydown", (event) => {
        if (event.key === "Escape")
            closeMenu();
    });

    function keys(w, event) {
        if ((event.shiftKey && event.key === "F10") || event.key === "ContextMenu") {
            event.preventDefault();
            const r = (document.activeElement || w.frame).getBoundingClientRect();
            openMenu(w, r.left + r.width / 2, r.top + r.height / 2);
            return;
        }
        if (event.ctrlKey && (event.key === "c" || event.key === "s" || event.key === "o")) {
            const item = w.menu.find((m) => m.shortcut === { c: 1, s: 2, o: 3 }[event.key]);
            if (item) {
                event.preventDefault();
                call("rw_menu_opening", w.id);
                choose(item);
            }
        }
        // Ctrl+V brings its text with the paste event that follows; where none follows (a browser
        // that sends it only to editable fields), the entry asks the clipboard itself.
        if ((event.ctrlKey || event.metaKey) && event.key === "v" && w.menu.some((m) => m.shortcut === 4)) {
            pasteAwaited = w;
            setTimeout(() => {
                if (pasteAwaited === w) {
                    pasteAwaited = null;
                    pasteBy(w, null);
                }
            });
        }
    }
    let pasteAwaited = null;
    let pastedNow = null; // the text of the paste event being handled
    function pasteBy(w, text) {
        const item = w.menu.find((m) => m.shortcut === 4);
        if (!item || modal || ended)
            return;
        pastedNow = text;
        try {
            call("rw_menu_opening", w.id);
            choose(item);
        } finally {
            pastedNow = null;
        }
    }
    function pasteEvent(w, event) {
        if (!w.menu.some((m) => m.shortcut === 4))
            return;
        event.preventDefault();
        pasteAwaited = null;
        pasteBy(w, event.clipboardData ? event.clipboardData.getData("text/plain") : "");
    }

    // ---- Files and pasted text, handed to the program. -------------------------------------------
    // Each request's files wait here, read up to the program's limit plus one byte, until the
    // program takes them. A file is { name, file } (a folder's files named by their path from the
    // folder on), or { name, tooMany } past the most a drop takes.
    const incoming = new Map();
    async function handFiles(request, files, max) {
        trace(`${files.length} files to read`);
        const real = files.filter((f) => f.file);
        const parts = real.map((f) => f.file.slice(0, max + 1));
        let read;
        try {
            // As one read: each read of a file is a round trip to the browser, and a class's forty
            // files cost forty of them on a slow Chromebook.
            const all = new Uint8Array(await new Blob(parts).arrayBuffer());
            let at = 0;
            read = parts.map((part) => all.subarray(at, (at += part.size)));
        } catch {
            // A file that cannot be read spoils the one read: each on its own, so the others count.
            read = await Promise.all(parts.map((part) => part.arrayBuffer().then((bytes) => new Uint8Array(bytes), () => null)));
        }
        let k = 0;
        const handed = files.map((f) => ({ name: f.name, bytes: f.file ? read[k++] : null, tooMany: !!f.tooMany }));
        incoming.set(request, handed);
        try {
            call("rw_files_ready", request, handed.length);
        } finally {
            incoming.delete(request);
        }
    }
    const fileOf = (request, k) => incoming.get(request)[k];
    const named = (list) => Array.from(list, (file) => ({ name: file.name, file }));
    // The picker for files, or for a folder: then every file below it, as a drop of it gives them.
    function openFiles(request, max, accept, folder, most) {
        const input = document.createElement("input");
        input.type = "file";
        input.multiple = true;
        input.accept = accept;
        input.webkitdirectory = !!folder;
        // In the page while it is asked, so that nothing collects it before the answer.
        input.hidden = true;
        document.body.append(input);
        input.addEventListener("change", () => {
            input.remove();
            if (!folder) {
                handFiles(request, named(input.files), max);
                return;
            }
            const below = Array.from(input.files, (file) => ({ name: file.webkitRelativePath || file.name, file }))
                .filter((f) => !f.name.split("/").some((part) => part.startsWith(".")))
                .sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
            const files = below.slice(0, most);
            if (below.length > most)
                files.push({ name: below[0].name.split("/")[0], tooMany: true });
            handFiles(request, files, max);
        });
        input.addEventListener("cancel", () => {
            input.remove();
            call("rw_files_ready", request, -1);
        });
        input.click();
    }
    // What was dropped, folders opened: every file below a folder, hidden ones left out, in the
    // order of their paths, up to `most`, then one entry that stands for the rest.
    async function dropped(dataTransfer, most) {
        // Both lists go with the drop event: taken before the first wait.
        const given = Array.from(dataTransfer.files);
        const entries = Array.from(dataTransfer.items || [], (item) => item.webkitGetAsEntry?.());
        const files = [];
        let over = false;
        const take = (file) => {
            if (files.length === most)
                over = true;
            else
                files.push(file);
        };
        const fileOfEntry = (entry) => new Promise((resolve) => entry.file(resolve, () => resolve(null)));
        const below = (folder) => new Promise((resolve) => {
            const reader = folder.createReader();
            const all = [];
            const next = () => reader.readEntries((some) => {
                if (!some.length)
                    return resolve(all);
                all.push(...some);
                next();
            }, () => resolve(all));
            next();
        });
        const walk = async (entry) => {
            if (over)
                return;
            const name = entry.fullPath.replace(/^\//, "");
            if (entry.isFile) {
                const file = await fileOfEntry(entry);
                take(file ? { name, file } : { name });
                return;
            }
            const children = (await below(entry)).filter((child) => !child.name.startsWith("."));
            children.sort((a, b) => (a.fullPath < b.fullPath ? -1 : a.fullPath > b.fullPath ? 1 : 0));
            for (const child of children)
                await walk(child);
        };
        // A file given as it is; a folder opened.
        for (const [k, file] of given.entries()) {
            if (entries[k]?.isDirectory)
                await walk(entries[k]);
            else
                take({ name: file.name, file });
        }
        if (over)
            files.push({ name: given[given.length - 1].name, tooMany: true });
        return files;
    }
    function drops(windowId, request, max, most) {
        const w = windows.get(windowId);
        w.frame.addEventListener("dragover", (event) => {
            if (!event.dataTransfer || !Array.from(event.dataTransfer.types).includes("Files"))
                return;
            event.preventDefault();
            event.dataTransfer.dropEffect = modal || ended ? "none" : "copy";
        });
        w.frame.addEventListener("drop", (event) => {
            event.preventDefault();
            if (!modal && !ended && event.dataTransfer && event.dataTransfer.files.length)
                dropped(event.dataTransfer, most).then((files) => handFiles(request, files, max));
        });
    }
    // A file dropped anywhere else never replaces the page, and the work in it.
    for (const type of ["dragover", "drop"])
        addEventListener(type, (event) => {
            if (event.dataTransfer && Array.from(event.dataTransfer.types).includes("Files"))
                event.preventDefault();
        });
    // A member of a ZIP archive inflated by the browser's own decompression, at most `size` + 1
    // bytes; none where it is damaged or the browser has no decompression.
    const inflatedBytes = new Map();
    async function inflate(request, bytes, size) {
        let out = null;
        try {
            const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream("deflate-raw"));
            const reader = stream.getReader();
            const chunks = [];
            let length = 0;
            for (;;) {
                const { done, value } = await reader.read();
                if (done)
                    break;
                chunks.push(value);
                length += value.length;
                if (length > size) {
                    reader.cancel();
                    break;
                }
            }
            out = new Uint8Array(length);
            let at = 0;
            for (const chunk of chunks)
                out.set(chunk, (at += chunk.length) - chunk.length);
        } catch {
            out = null;
        }
        inflatedBytes.set(request, out);
        try {
            call("rw_inflated", request);
        } finally {
            inflatedBytes.delete(request);
        }
    }
    // Where a window can lie and be seen whole at the desk's present scale, in twips from the
    // first window's place, as windows are placed.
    function workArea() {
        if (!desk || !origin)
            return { left: 0, top: 0, width: 0, height: 0 };
        const width = innerWidth / deskScale - 16;
        const height = innerHeight / deskScale - 16 - TITLE;
        return { left: origin.left, top: origin.top + TITLE * TWIPS, width: Math.floor(width * TWIPS),
                 height: Math.floor(height * TWIPS) };
    }
    // The paste event's text at once; otherwise the clipboard's, which the browser may refuse.
    let pastedText = "";
    function paste(request, windowId, refused) {
        if (pastedNow !== null) {
            pastedText = pastedNow;
            call("rw_pasted", request, 1);
            return;
        }
        const w = windows.get(windowId);
        const failed = () => {
            notice(w, refused);
            call("rw_pasted", request, 0);
        };
        if (!navigator.clipboard || !navigator.clipboard.readText) {
            failed();
            return;
        }
        navigator.clipboard.readText().then((text) => {
            pastedText = text;
            call("rw_pasted", request, 1);
        }, failed);
    }

    // A long press on a touch screen opens the menu, as a right click does; a finger's tremble of
    // a few pixels is still a press.
    const TREMBLE = 10;
    function longPress(frame, w) {
        let held = null;
        let from = null;
        frame.addEventListener("touchstart", (event) => {
            const t = event.touches[0];
            from = { x: t.clientX, y: t.clientY };
            clearTimeout(held);
            held = setTimeout(() => openMenu(w, t.clientX, t.clientY), 550);
        }, { passive: true });
        frame.addEventListener("touchmove", (event) => {
            const t = event.touches[0];
            if (!from || Math.hypot(t.clientX - from.x, t.clientY - from.y) > TREMBLE)
                clearTimeout(held);
        }, { passive: true });
        for (const type of ["touchend", "touchcancel"])
            frame.addEventListener(type, () => clearTimeout(held), { passive: true });
    }

    // The message box: modal, so everything behind it is inert to the pointer, touch, keys and
    // menus until it is answered; Tab stays on its two buttons. Yes is the default button.
    function msgbox(ownerId, question, prompt, title, yesText, noText) {
        closeMenu();
        const shade = document.createElement("div");
        shade.className = "rw-shade";
        const box = document.createElement("div");
        box.className = "rw-window rw-msgbox";
        box.setAttribute("role", "alertdialog");
        box.setAttribute("aria-modal", "true");
        box.setAttribute("aria-label", title);
        const head = document.createElement("header");
        head.className = "rw-title";
        head.textContent = title;
        const text = document.createElement("p");
        text.textContent = prompt;
        const yes = document.createElement("button");
        yes.type = "button";
        yes.textContent = yesText;
        const no = document.createElement("button");
        no.type = "button";
        no.textContent = noText;
        const row = document.createElement("div");
        row.className = "rw-buttons";
        row.append(yes, no);
        box.append(head, text, row);
        shade.append(box);
        document.body.append(shade);
        desk.inert = true;
        modal = shade;
        const answer = (button) => {
            if (modal !== shade)
                return;
            shade.remove();
            modal = null;
            desk.inert = false;
            call("rw_answered", question, button);
        };
        yes.addEventListener("click", () => answer(6));
        no.addEventListener("click", () => answer(7));
        box.addEventListener("keydown", (event) => {
            if (event.key === "Tab" || event.code === "Tab") { // WebKit's driver sends Shift+Tab without its key
                event.preventDefault();
                (document.activeElement === yes ? no : yes).focus();
            } else if (event.key === "Escape" || event.key === "n" || event.key === "N") {
                event.preventDefault();
                answer(7);
            } else if (event.key === "y" || event.key === "Y") {
                event.preventDefault();
                answer(6);
            }
        });
        // A press on the shade keeps the keyboard on the question.
        shade.addEventListener("pointerdown", (event) => {
            if (!box.contains(event.target)) {
                event.preventDefault();
                yes.focus();
            }
        });
        yes.focus();
    }

    // ---- Clipboard, downloads, sound, trace, the end. ------------------------------------------
    async function copyText(text) {
        try {
            await navigator.clipboard.writeText(text);
        } catch {
            const area = document.createElement("textarea");
            area.value = text;
            document.body.append(area);
            area.select();
            document.execCommand("copy");
            area.remove();
        }
    }
    // Browsers may refuse a picture on the clipboard (no permission, no ClipboardItem): then the
    // window says so in one line, as the program words it.
    function copyPicture(id, refused) {
        const w = elements.get(id).window;
        const tell = () => notice(w, refused);
        if (!window.ClipboardItem || !navigator.clipboard || !navigator.clipboard.write) {
            tell();
            return;
        }
        const png = new Promise((resolve, reject) =>
            shown(elements.get(id)).toBlob((blob) => (blob ? resolve(blob) : reject(new Error("no image")))));
        try {
            navigator.clipboard.write([new ClipboardItem({ "image/png": png })]).catch(tell);
        } catch {
            tell();
        }
    }
    function notice(w, text) {
        if (!windows.has(w.id))
            return;
        let line = w.frame.querySelector(".rw-notice");
        if (!line) {
            line = document.createElement("div");
            line.className = "rw-notice";
            line.setAttribute("role", "status");
            w.frame.append(line);
        }
        line.textContent = text;
        clearTimeout(w.noticeGone);
        w.noticeGone = setTimeout(() => line.remove(), 8000);
    }
    function picturePng(id) {
        const url = shown(elements.get(id)).toDataURL("image/png");
        const binary = atob(url.slice(url.indexOf(",") + 1));
        const bytes = new Uint8Array(binary.length);
        for (let k = 0; k < binary.length; ++k)
            bytes[k] = binary.charCodeAt(k);
        return bytes;
    }
    function save(name, type, bytes) {
        const link = document.createElement("a");
        link.href = URL.createObjectURL(new Blob([bytes], { type }));
        link.download = name;
        document.body.append(link);
        link.click();
        link.remove();
        setTimeout(() => URL.revokeObjectURL(link.href), 60000);
    }

    const players = new Map();
    let playing = null;
    function sound(command, file) {
        const source = (window.RW_CUES || {})[file];
        if (command === "Stop" && playing) {
            playing.pause();
            playing = null;
        } else if ((command === "Open" || command === "Prepare") && source && !players.has(file)) {
            players.set(file, new Audio(source));
        } else if (command === "Sound" && players.has(file)) {
            playing = players.get(file);
            playing.currentTime = 0;
            playing.play().catch(() => {});
        }
    }

    // The program's clock (during a tick, the time the tick was due at) and the real time.
    function trace(event) {
        if (tracing)
            console.debug(`${Math.round(clockMs())} ms (${Math.round(performance.timeOrigin + performance.now())}): ${event}`);
    }

    function post(id) {
        setTimeout(() => call("rw_run_posted", id));
    }

    // ---- What the tab keeps across a reload. --------------------------------------------------
    // The results of the run live in this tab's session storage, never sent anywhere; they come
    // back on a reload, a return to the page or a tab the browser discarded and restores, not when
    // the file is opened anew.
    // What is kept, by its kind (forms::Kept): the run, the class's results.
    const KEPT = ["randomwalk-results", "randomwalk-class"];
    const store = () => {
        try {
            return window.sessionStorage;
        } catch {
            return null; // storage refused: nothing is kept
        }
    };
    function keep(what, text) {
        try {
            if (text)
                store()?.setItem(KEPT[what], text);
            else
                store()?.removeItem(KEPT[what]);
        } catch {
            // full or refused: the page goes on without
        }
    }
    function kept(what) {
        const how = performance.getEntriesByType?.("navigation")[0]?.type;
        const back = how === "reload" || how === "back_forward" || document.wasDiscarded;
        const text = store()?.getItem(KEPT[what]) || "";
        if (!back && text)
            keep(what, "");
        return back ? text : "";
    }
    // Leaving with results not yet copied or saved asks the browser's own question first.
    const askBeforeLeaving = (event) => {
        event.preventDefault();
        event.returnValue = "";
    };
    function unsaved(on) {
        if (on)
            addEventListener("beforeunload", askBeforeLeaving);
        else
            removeEventListener("beforeunload", askBeforeLeaving);
    }

    function end(note, again) {
        timers.clear();
        ended = true;
        closeMenu();
        unsaved(false);
        document.body.classList.add("rw-ended");
        const said = document.getElementById("ended");
        const line = document.createElement("p");
        line.textContent = note;
        const restart = document.createElement("button");
        restart.type = "button";
        restart.textContent = again;
        restart.addEventListener("click", () => location.reload());
        said.replaceChildren(line, restart);
        said.hidden = false;
        restart.focus();
        window.close(); // an installed app's window closes; a tab stays, saying so
    }

    // ---- The main window before the program runs. ----------------------------------------------
    // The page holds the main window as the program makes it at start-up, made when the page is
    // built (web/sketch.mjs) and hidden until its pictures are drawn: their calls, replayed here
    // while the program still compiles, draw them for this screen's pixel ratio. The program's own
    // window takes the sketch's place when it shows, with the same pixels. Until then the sketch
    // answers no input (a press on it is lost, as it was on the empty page) and screen readers
    // pass it over. It shows once the face is there: text on a picture is drawn in whatever face
    // there is.
    function sketch(id, calls) {
        const frame = document.querySelector("[data-sketch]");
        if (!frame)
            return;
        for (const type of ["pointerdown", "mousedown", "click", "dblclick", "contextmenu", "keydown", "touchstart", "focusin"])
            addEventListener(type, sketched, true);
        const draw = () => {
            if (performance.getEntriesByName("rw-first-window").length || !frame.isConnected)
                return; // the program was quicker
            if (!desk)
                desk = document.getElementById("desk");
            const w = { id, frame, inner: frame.querySelector(".rw-inner"), menu: [], sketch: null };
            windows.set(id, w);
            elements.set(id, { kind: "window", el: frame, window: w });
            frame.hidden = false;
            // The focus last, which lays the window out: once, after everything that changes it.
            const focus = ([name, args]) => name === "set" && (args[1] === "focus" || args[1] === "restore");
            for (const [name, args] of calls.filter((c) => !focus(c))) {
                api[name](...args);
                // A picture takes the place of the one the sketch was made with, whose canvases are
                // sized for no particular screen.
                const made = name === "control" && args[2] !== "sprite" && elements.get(args[1]).el;
                if (made)
                    [...w.inner.children].find((e) => e !== made && e.dataset.name === made.dataset.name)?.replaceWith(made);
            }
            fit();
            for (const [name, args] of calls.filter(focus))
                api[name](...args);
            performance.mark("rw-sketch"); // bench/web/budgets.py reads it
        };
        if (!document.fonts || document.fonts.check(DEFAULT_FONT))
            draw();
        else
            document.fonts.load(DEFAULT_FONT).then(draw, draw);
    }
    function sketched(event) {
        if (!(event.target instanceof Element) || !event.target.closest("[data-sketch]"))
            return;
        event.stopPropagation();
        if (event.cancelable)
            event.preventDefault();
    }

    const api = {
        window: window_, control, set, font, colour, scale, line, print, cls, textWidth, textHeight, pixel,
        condense, move, bitmap, scaleOf, layer, layerBegin, layerEnd, tabOrder, table, describe, menu, show, raise, close, timer, msgbox,
        copyText, copyPicture, picturePng, save, post, trace, end, sound, clock, keep, kept, unsaved,
        openFiles, drops, fileOf, paste, pasted: () => pastedText, lines, inflate,
        inflated: (request) => inflatedBytes.get(request), workArea,
    };
    return { ...api, sketch };
})();
