.pragma library

// What the covers up hold down, counted per item and property, so covers that open and close in
// any order give each item back its own state only when the last one is gone.
let held = []

// An item reads back as disabled (or hidden) while its parent is, whatever its own value: its own
// value can be read, and so kept to give back, only under a parent that is enabled (shown).
function readable(item, property) {
    return !item.parent || item.parent[property] === true
}

function makeBlocker(item, property) {
    const blocker = Qt.createQmlObject("import QtQml\nBinding { value: false }", item, "covers.js")
    // The name first: a target without it is an error.
    blocker.property = property
    blocker.target = item
    return blocker
}

function hold(item, property) {
    held = held.filter(entry => entry.item !== null)
    for (const entry of held) {
        if (entry.item === item && entry.property === property) {
            ++entry.count
            return
        }
    }
    // Under a held parent the item is held already; it gets its own blocker once the parent is
    // given back, while a cover still holds it.
    held.push({ item: item, property: property, count: 1,
                blocker: readable(item, property) ? makeBlocker(item, property) : null })
}

function release(item, property) {
    for (let i = 0; i < held.length; ++i) {
        const entry = held[i]
        if (entry.item !== item || entry.property !== property)
            continue
        if (--entry.count === 0) {
            held.splice(i, 1)
            // Switched off first: that puts back the item's own binding or value.
            if (entry.blocker) {
                entry.blocker.when = false
                entry.blocker.destroy()
            }
            settle()
        }
        return
    }
}

// The items still held whose parent has just been given back take their own blocker now, before
// anything can reach them.
function settle() {
    held = held.filter(entry => entry.item !== null)
    for (let changed = true; changed;) {
        changed = false
        for (const entry of held) {
            if (!entry.blocker && readable(entry.item, entry.property)) {
                entry.blocker = makeBlocker(entry.item, entry.property)
                changed = true
            }
        }
    }
}
