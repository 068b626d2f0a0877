// The program's helpers in a previewed document. They run in a world of
// their own, which the page's scripts cannot see, and are preceded by
// tessarinSetup: the serial of the page, its address and a name for each tag
// of its source (empty for all but start tags). They match the tags to the
// page's elements, outline an element and find the one at a point, the link
// the user pressed, and bring the page along with the edits of its source.
(function () {
    'use strict';
    const setup = tessarinSetup;
    const isDocument = location.href.split(/[?#]/)[0] === setup.url;
    const tags = isDocument ? setup.tags.slice() : [];
    // A tag whose element is not among this many next ones has none: the
    // parser dropped it, or a script took it away.
    const lookAhead = 64;
    let elements = [];
    let tagOf = null; // made again from elements when asked for
    let matchedState = '';
    let outline = null;
    // Reads source without running or loading anything.
    const inert = document.implementation.createHTMLDocument('');
    const xhtml = 'http://www.w3.org/1999/xhtml';

    // Puts items in place of removed entries of the array from at on; long
    // lists go by one, as no call takes that many arguments.
    function replaceRange(array, at, removed, items) {
        if (items.length < 4096) {
            array.splice(at, removed, ...items);
            return;
        }
        const tail = array.splice(at).slice(removed);
        for (const item of items)
            array.push(item);
        for (const item of tail)
            array.push(item);
    }

    // The elements of all, from the index from on, matched to the tags
    // [first, last); -1 when none is left for a tag.
    function matchInto(all, from, first, last) {
        let next = from;
        for (let t = first; t < last; ++t) {
            elements[t] = null;
            if (!tags[t])
                continue;
            const end = Math.min(all.length, next + lookAhead);
            for (let k = next; k < end; ++k) {
                if (all[k] !== outline && all[k].localName.toLowerCase() === tags[t]) {
                    elements[t] = all[k];
                    next = k + 1;
                    break;
                }
            }
        }
        tagOf = null;
    }

    function match() {
        elements = new Array(tags.length).fill(null);
        matchInto(Array.from(document.getElementsByTagName('*')), 0, 0, tags.length);
        matchedState = document.readyState;
    }

    // Until the page is complete, its elements may still change.
    function matched() {
        if (matchedState !== 'complete')
            match();
    }

    function flash(element) {
        // The whole page is no element to point at.
        if (element === document.documentElement || element === document.head
            || element === document.body)
            return;
        element.scrollIntoView({block: 'nearest', inline: 'nearest'});
        const box = element.getBoundingClientRect();
        if (box.width === 0 && box.height === 0)
            return;
        if (outline)
            outline.remove();
        const shown = document.createElement('div');
        shown.setAttribute('data-tessarin-outline', '');
        Object.assign(shown.style, {
            position: 'absolute', margin: '0', padding: '0', boxSizing: 'content-box',
            left: (box.left + window.scrollX - 3) + 'px', top: (box.top + window.scrollY - 3) + 'px',
            width: box.width + 'px', height: box.height + 'px',
            border: '3px solid #ff8c00', borderRadius: '3px',
            pointerEvents: 'none', zIndex: '2147483647', transition: 'opacity 0.5s',
        });
        document.documentElement.appendChild(shown);
        outline = shown;
        setTimeout(() => { shown.style.opacity = '0'; }, 800);
        setTimeout(() => {
            shown.remove();
            if (outline === shown)
                outline = null;
        }, 1400);
    }

    function tagOfElement(element) {
        if (!tagOf) {
            tagOf = new Map();
            elements.forEach((e, t) => { if (e) tagOf.set(e, t); });
        }
        return tagOf.get(element);
    }

    // The element of a tag, still in the page as it was matched.
    function elementOf(t) {
        const element = elements[t];
        return element && element.isConnected && element.namespaceURI === xhtml
            && element.localName === tags[t] ? element : null;
    }

    // The text a source of page text makes.
    function textOf(source) {
        if (!source.includes('&'))
            return source;
        const reader = inert.createElement('textarea');
        reader.innerHTML = source;
        return reader.value;
    }

    function patchText(patch) {
        const parent = elementOf(patch.parent);
        const after = patch.after < 0 ? null : elementOf(patch.after);
        const before = patch.before < 0 ? null : elementOf(patch.before);
        if (!parent || (patch.after >= 0 && (!after || after.parentNode !== parent))
            || (patch.before >= 0 && (!before || before.parentNode !== parent)))
            return false;
        let text = textOf(patch.source);
        // The parser drops a line break that starts these elements.
        if (!after && text.startsWith('\n') && ['pre', 'listing', 'textarea'].includes(parent.localName))
            text = text.slice(1);
        const node = after ? after.nextSibling : parent.firstChild;
        if (node === before) {
            if (text)
                parent.insertBefore(document.createTextNode(text), before);
            return true;
        }
        if (node.nodeType !== Node.TEXT_NODE || node.nextSibling !== before)
            return false;
        if (text)
            node.data = text;
        else
            node.remove();
        return true;
    }

    function patchAttributes(patch) {
        const element = elementOf(patch.tag);
        const reader = inert.createElement('template');
        reader.innerHTML = patch.source;
        const read = reader.content.firstElementChild;
        if (!element || !read || read.localName !== element.localName)
            return false;
        const names = (e) => Array.from(e.attributes, (a) => a.name).join(' ');
        if (names(element) !== names(read)) {
            while (element.attributes.length)
                element.removeAttributeNode(element.attributes[0]);
        }
        for (const attribute of read.attributes) {
            if (element.getAttribute(attribute.name) !== attribute.value)
                element.setAttributeNode(document.importNode(attribute));
        }
        return true;
    }

    function patchElement(patch) {
        const element = elementOf(patch.tag);
        if (!element)
            return false;
        const range = document.createRange();
        range.selectNode(element);
        // Read where the element stands, as the page's parser read it.
        const fragment = range.createContextualFragment(patch.source);
        // A script would run: the page is loaded again instead.
        if (fragment.querySelector('script'))
            return false;
        const added = [];
        for (const node of fragment.children) {
            added.push(node);
            for (const inside of node.getElementsByTagName('*'))
                added.push(inside);
        }
        const old = elements.slice(patch.tag, patch.tag + patch.tags);
        matchInto(added, 0, patch.tag, patch.tag + patch.tags);
        if (elements[patch.tag] !== added[0]) {
            replaceRange(elements, patch.tag, patch.tags, old);
            return false;
        }
        element.replaceWith(fragment);
        return true;
    }

    const patchers = {text: patchText, attributes: patchAttributes, element: patchElement,
                      reload: () => true};

    window.tessarinPreview = {
        serial: setup.serial,
        // The first tag of the list that has an element, or -1.
        reveal(list) {
            matched();
            for (const t of list) {
                const element = elements[t];
                if (element && element.isConnected) {
                    flash(element);
                    return t;
                }
            }
            return -1;
        },
        // The address the element at a point of the window leads to, or the
        // focused one with no point: a link's, or a submit button's form's;
        // '' for none.
        linkAt(x, y) {
            let e = x === null ? document.activeElement : document.elementFromPoint(x, y);
            for (; e; e = e.parentElement) {
                if ((e.localName === 'a' || e.localName === 'area') && e.hasAttribute('href'))
                    return e.href;
                if (e.form && (e.type === 'submit' || e.type === 'image'))
                    return e.formAction;
            }
            return '';
        },
        // Follows an edit of the source: its tags, then the page itself;
        // false when the page could not follow and must be loaded again.
        patch(patch) {
            matched();
            const same = patch.removed === patch.names.length
                && patch.names.every((name, k) => tags[patch.first + k] === name);
            if (!same) {
                replaceRange(tags, patch.first, patch.removed, patch.names);
                replaceRange(elements, patch.first, patch.removed, new Array(patch.names.length).fill(null));
                tagOf = null;
            }
            try {
                return patchers[patch.kind](patch);
            } catch (error) {
                return false;
            }
        },
        // The tag of the element at a point of the window, or of the nearest
        // element around it that has one; -1 for none.
        tagAt(x, y) {
            matched();
            for (let e = document.elementFromPoint(x, y); e; e = e.parentElement) {
                const t = tagOfElement(e);
                if (t !== undefined)
                    return t;
            }
            return -1;
        },
    };

    // Matched while the page is idle, before the first edit asks for it.
    window.addEventListener('load', () => requestIdleCallback(matched));

    // Every refresh leaves the page: it may not ask whether to stay.
    window.addEventListener('beforeunload', (event) => event.stopImmediatePropagation(), true);
})();
