// The main window's sketch: the calls the program makes on the page's forms (page/forms.js) while it
// starts, up to the end of main(), recorded by running the program under Node.js, for the page to
// replay before the program has compiled (RW.sketch). Only what draws is kept; the few questions
// the program asks the page at start-up are answered as forms.js answers them.
//
//     node sketch.mjs PROGRAM.js ASCENT DESCENT OUT.json
// ASCENT and DESCENT: a text line's, per pixel of size (window.RW_FACE of the page).
import fs from "node:fs";
import vm from "node:vm";

const [program, ascent, descent, out] = process.argv.slice(2);
const fail = (message) => {
    process.stderr.write(`sketch.mjs: ${message}\n`);
    process.exit(1);
};
if (!out)
    fail("usage: node sketch.mjs PROGRAM.js ASCENT DESCENT OUT.json");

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

const context = {
    RW,
    Module: {
        postRun: () => {
            if (!calls.some(([name]) => name === "show"))
                fail("the program showed no window while it started");
            fs.writeFileSync(out, JSON.stringify(calls));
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
