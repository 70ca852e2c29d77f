// The main window's sketch: the calls the program makes on the page's forms (page/forms.js) while it
// starts, up to the end of main(), recorded by running the program under Node.js, then made by
// forms.js itself into markup for the page to hold (staticdom.mjs): before its first paint the page
// has only to draw the window's pictures for the screen (RW.sketch), not to make some 500 elements
// one by one. The few questions the program asks the page at start-up are answered as forms.js
// answers them. Writes JSON: the window's number, its markup, the style rules the markup names, and
// the calls the page replays (its pictures').
//
//     node sketch.mjs PROGRAM.js FORMS.js ASCENT DESCENT OUT.json
// ASCENT and DESCENT: a text line's, per pixel of size (window.RW_FACE of the page).
import fs from "node:fs";
import vm from "node:vm";
import { makeDocument, markup } from "./staticdom.mjs";

const [program, formsPath, ascent, descent, out] = process.argv.slice(2);
const fail = (message) => {
    process.stderr.write(`sketch.mjs: ${message}\n`);
    process.exit(1);
};
if (!out)
    fail("usage: node sketch.mjs PROGRAM.js FORMS.js ASCENT DESCENT OUT.json");

// The calls that draw, replayed as they were made.
const DRAWN = new Set(["window", "control", "set", "font", "colour", "scale", "line", "print", "cls", "move", "bitmap",
                       "layer", "layerBegin", "layerEnd", "tabOrder", "table", "describe", "menu", "show", "raise"]);
// The calls that draw nothing (or nothing the first paint shows).
const UNDRAWN = new Set(["trace", "keep", "unsaved", "timer", "post", "sound"]);

// What forms.js knows of a picture that the program asks about: its inner size in CSS pixels, its
// scale and its font's size in pixels.
const TWIPS = 15;
const px = (twips) => (twips >= 0 ? Math.floor((twips + 7) / TWIPS) : -Math.floor((-twips + 7) / TWIPS));
const sixtyFourths = (v) => Math.round(v * 64) / 64;
const pictures = new Map();

const calls = [];
const answers = {
    control(windowId, id, kind, name, caption, parent, left, top, width, height) {
        if (kind === "picture" || kind === "picture-plain") {
            const border = kind === "picture" ? 4 : 0;
            const p = { width: px(width) - border, height: px(height) - border, fontPx: 12 };
            p.scale = { width: p.width * TWIPS, height: p.height * TWIPS };
            pictures.set(id, p);
        }
    },
    font(id, points) {
        if (points && pictures.has(id))
            pictures.get(id).fontPx = (points * 4) / 3;
    },
    scale(id, width, height) {
        pictures.get(id).scale = { width, height };
    },
    scaleOf: (id, across) => (across ? pictures.get(id).scale.width : pictures.get(id).scale.height),
    pixel(id, across) {
        const p = pictures.get(id);
        return across ? p.scale.width / p.width : p.scale.height / p.height;
    },
    textHeight(id) {
        const p = pictures.get(id);
        const line = sixtyFourths(Number(ascent) * p.fontPx) + sixtyFourths(Number(descent) * p.fontPx);
        return (line * p.scale.height) / p.height;
    },
    kept: () => "",
    clock: () => 0,
};
const RW = new Proxy({}, {
    get: (_, name) => (...args) => {
        if (DRAWN.has(name))
            calls.push([name, args.map((a) => (ArrayBuffer.isView(a) ? Array.from(a) : a))]);
        else if (!UNDRAWN.has(name) && !(name in answers))
            fail(`the program calls RW.${name} while it starts; the sketch cannot answer it`);
        return answers[name]?.(...args);
    },
});

// The calls that draw on a picture, which need the screen's pixel ratio: the page replays them.
const PAINTED = new Set(["cls", "line", "print", "bitmap", "move", "layer", "layerBegin", "layerEnd"]);

// The window as forms.js makes it from the calls, hidden, as markup; and the calls of its pictures.
function made(calls) {
    const document = makeDocument();
    const page = {
        document, location: { search: "" }, addEventListener() {}, innerWidth: 1100, innerHeight: 900,
        devicePixelRatio: 1, RW_FACE: { ascent: Number(ascent), descent: Number(descent) }, console,
        performance: { mark() {}, clearMarks() {}, getEntriesByName: () => [] },
    };
    page.window = page;
    vm.createContext(page);
    const forms = vm.runInContext(fs.readFileSync(formsPath, "utf8") + "\nRW", page, { filename: formsPath });
    const painted = new Set(calls.filter(([name, args]) => name === "control" && /^(picture|sprite)/.test(args[2]))
        .map(([, args]) => args[1]));
    const replayed = [];
    let id = null;
    for (const [name, args] of calls) {
        if (name === "window") {
            if (id !== null)
                fail("the program made two windows while it started");
            id = args[0];
        }
        if (painted.has(name === "control" ? args[1] : args[0]))
            replayed.push([name, args]);
        if (name !== "show" && name !== "describe" && !PAINTED.has(name))
            forms[name](...args);
    }
    const frame = document.desk.children[0];
    // No window of the program's name: what looks for it finds the program's.
    frame.removeAttribute("data-name");
    frame.dataset.sketch = "";
    frame.setAttribute("aria-hidden", "true");
    return { id, ...markup(document.desk), calls: replayed };
}

const context = {
    RW,
    Module: {
        postRun: () => {
            if (!calls.some(([name]) => name === "show"))
                fail("the program showed no window while it started");
            fs.writeFileSync(out, JSON.stringify(made(calls)));
        },
        printErr: (text) => process.stderr.write(text + "\n"),
    },
    document: {},
    fetch, WebAssembly, TextDecoder, URL, console, setTimeout, clearTimeout, performance, crypto,
};
context.window = context;
vm.createContext(context);
try {
    vm.runInContext(fs.readFileSync(program, "utf8"), context, { filename: program });
} catch (error) {
    fail(`the program failed while it started: ${error}`);
}
process.on("unhandledRejection", (error) => fail(`the program failed while it started: ${error}`));
