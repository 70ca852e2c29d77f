// A document just large enough for page/forms.js to make a window in, under Node.js when the page
// is built, and written out as markup: what the browser would hold after the same calls. Nothing is
// laid out or drawn here; a canvas ignores what is drawn on it.
const VOID = new Set(["input", "hr", "br", "img"]);
const kebab = (name) => name.replace(/[A-Z]/g, (c) => "-" + c.toLowerCase());
const escaped = (text) => String(text).replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;").replace(/"/g, "&quot;");

class Text {
    constructor(data) {
        this.data = String(data);
        this.parentNode = null;
    }
}

// The properties forms.js sets that the markup holds as attributes.
const REFLECTED = { id: "id", type: "type", title: "title", name: "name", tabIndex: "tabindex", className: "class" };
const BOOLEAN = ["hidden", "checked", "disabled"];

class Element {
    constructor(tag) {
        this.tagName = tag.toUpperCase();
        this.attributes = new Map();
        this.childNodes = [];
        this.parentNode = null;
        const styles = new Map();
        this.styles = styles;
        this.style = new Proxy({}, {
            get: (_, name) => (name === "setProperty" ? (key, value) => styles.set(key, String(value))
                : styles.get(kebab(String(name))) ?? ""),
            set: (_, name, value) => {
                if (value === "" || value === null)
                    styles.delete(kebab(name));
                else
                    styles.set(kebab(name), String(value));
                return true;
            },
        });
        this.dataset = new Proxy({}, {
            get: (_, name) => this.attributes.get("data-" + kebab(String(name))),
            set: (_, name, value) => (this.attributes.set("data-" + kebab(name), String(value)), true),
        });
        const classes = () => (this.attributes.get("class") || "").split(" ").filter(Boolean);
        const keep = (names) => this.attributes.set("class", names.join(" "));
        this.classList = {
            add: (...names) => keep([...classes(), ...names.filter((n) => !classes().includes(n))]),
            toggle: (name, on = !classes().includes(name)) =>
                (on ? this.classList.add(name) : keep(classes().filter((n) => n !== name))),
            contains: (name) => classes().includes(name),
        };
        for (const [property, attribute] of Object.entries(REFLECTED))
            Object.defineProperty(this, property, {
                get: () => this.attributes.get(attribute) ?? "",
                set: (value) => this.attributes.set(attribute, String(value)),
            });
        for (const property of BOOLEAN)
            Object.defineProperty(this, property, {
                get: () => this.attributes.has(property),
                set: (value) => (value ? this.attributes.set(property, "") : this.attributes.delete(property)),
            });
    }
    setAttribute(name, value) { this.attributes.set(name, String(value)); }
    getAttribute(name) { return this.attributes.get(name) ?? null; }
    removeAttribute(name) { this.attributes.delete(name); }
    addEventListener() {}
    focus() {}
    contains(node) {
        for (; node; node = node.parentNode)
            if (node === this)
                return true;
        return false;
    }
    getContext() { return new Proxy({}, { get: () => () => ({}), set: () => true }); }
    getBoundingClientRect() { return { left: 0, top: 0, right: 0, bottom: 0, width: 0, height: 0 }; }
    get offsetLeft() { return 0; }
    get offsetTop() { return 0; }
    get offsetWidth() { return 0; }
    get offsetHeight() { return 0; }
    get isConnected() { return true; }
    get parentElement() { return this.parentNode; }
    get children() { return this.childNodes.filter((n) => n instanceof Element); }
    set textContent(text) {
        this.childNodes.forEach((n) => (n.parentNode = null));
        this.childNodes = [];
        if (text !== "")
            this.append(new Text(text));
    }
    get textContent() {
        return this.childNodes.map((n) => (n instanceof Text ? n.data : n.textContent)).join("");
    }
    append(...nodes) { this.#insert(this.childNodes.length, nodes); }
    prepend(...nodes) { this.#insert(0, nodes); }
    #insert(at, nodes) {
        const made = nodes.map((n) => (typeof n === "string" ? new Text(n) : n));
        made.forEach((n) => n.parentNode && n.parentNode.childNodes.splice(n.parentNode.childNodes.indexOf(n), 1));
        made.forEach((n) => (n.parentNode = this));
        this.childNodes.splice(at, 0, ...made);
    }
    remove() {
        if (this.parentNode)
            this.parentNode.childNodes.splice(this.parentNode.childNodes.indexOf(this), 1);
        this.parentNode = null;
    }
    // Only what forms.js asks for while it makes a window: one class name.
    querySelector(selector) { return this.querySelectorAll(selector)[0] ?? null; }
    querySelectorAll(selector) {
        if (!/^\.[\w-]+$/.test(selector))
            throw new Error(`staticdom.mjs: no selector ${selector}`);
        const found = [];
        const walk = (e) => e.children.forEach((c) => (c.classList.contains(selector.slice(1)) && found.push(c), walk(c)));
        walk(this);
        return found;
    }
}

export function makeDocument() {
    const body = new Element("body");
    const desk = new Element("div");
    desk.id = "desk";
    body.append(desk);
    return {
        body,
        desk,
        activeElement: null,
        createElement: (tag) => new Element(tag),
        createTextNode: (text) => new Text(text),
        getElementById: (id) => (id === "desk" ? desk : null),
        querySelectorAll: () => [],
        addEventListener() {},
    };
}

// The markup of element's children, each element with styles named by an id of its own (rw-sN)
// and its styles as a rule of that id, so that the page's style block holds them (the page's
// policy allows no style attribute); ids and references to other elements are left out.
const SKIPPED = ["id", "aria-owns", "aria-describedby"];
export function markup(element) {
    const rules = [];
    const write = (node) => {
        if (node instanceof Text)
            return escaped(node.data);
        const tag = node.tagName.toLowerCase();
        let attributes = "";
        if (node.styles.size) {
            const id = `rw-s${rules.length}`;
            rules.push(`#${id}{${[...node.styles].map(([k, v]) => `${k}:${v}`).join(";")}}`);
            attributes += ` id="${id}"`;
        }
        for (const [name, value] of node.attributes)
            if (!SKIPPED.includes(name))
                attributes += value === "" && BOOLEAN.includes(name) ? ` ${name}` : ` ${name}="${escaped(value)}"`;
        return `<${tag}${attributes}>` + (VOID.has(tag) ? "" : node.childNodes.map(write).join("") + `</${tag}>`);
    };
    return { html: element.childNodes.map(write).join(""), rules: rules.join("\n") };
}
