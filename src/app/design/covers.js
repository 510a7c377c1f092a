.pragma library

// What the covers up hold down, counted per item and property, so covers that open and close in
// any order give each item back its own state only when the last one is gone.
let held = []

function hold(item, property, makeBlocker) {
    held = held.filter(entry => entry.item !== null)
    for (const entry of held) {
        if (entry.item === item && entry.property === property) {
            ++entry.count
            return
        }
    }
    held.push({ item: item, property: property, count: 1, blocker: makeBlocker(item, property) })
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
        }
        return
    }
}
