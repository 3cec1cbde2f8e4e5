// Shared look-ups of the device panel tests.
.pragma library

function findAll(item, name, found) {
    found = found || []
    if (!item)
        return found
    if (item.objectName === name)
        found.push(item)
    const kids = item.children || []
    let contentSeen = false
    for (let i = 0; i < kids.length; ++i) {
        contentSeen = contentSeen || kids[i] === item.contentItem
        findAll(kids[i], name, found)
    }
    if (item.contentItem && item.contentItem !== item && !contentSeen)
        findAll(item.contentItem, name, found)
    return found
}

function commandsOn(driver, topic) {
    return driver.commands().filter(c => c.topic === topic)
}
