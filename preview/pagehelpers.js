// The program's helpers in a previewed document. They run in a world of
// their own, which the page's scripts cannot see, and are preceded by
// tessarinSetup: the serial of the page, its address and its source's start
// tags. They match the tags to the page's elements, outline an element and
// find the one at a point, and the link the user pressed.
(function () {
    'use strict';
    const setup = tessarinSetup;
    const isDocument = location.href.split(/[?#]/)[0] === setup.url;
    const tags = isDocument ? setup.tags : [];
    // A tag whose element is not among this many next ones has none: the
    // parser dropped it, or a script took it away.
    const lookAhead = 64;
    let elements = [];
    let tagOf = new Map();
    let matchedState = '';
    let outline = null;

    function match() {
        const all = Array.from(document.getElementsByTagName('*'));
        elements = new Array(tags.length).fill(null);
        tagOf = new Map();
        let next = 0;
        for (let t = 0; t < tags.length; ++t) {
            const last = Math.min(all.length, next + lookAhead);
            for (let k = next; k < last; ++k) {
                if (all[k] !== outline && all[k].localName.toLowerCase() === tags[t]) {
                    elements[t] = all[k];
                    tagOf.set(all[k], t);
                    next = k + 1;
                    break;
                }
            }
        }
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
        // The tag of the element at a point of the window, or of the nearest
        // element around it that has one; -1 for none.
        tagAt(x, y) {
            matched();
            for (let e = document.elementFromPoint(x, y); e; e = e.parentElement) {
                const t = tagOf.get(e);
                if (t !== undefined)
                    return t;
            }
            return -1;
        },
    };

    // Every refresh leaves the page: it may not ask whether to stay.
    window.addEventListener('beforeunload', (event) => event.stopImmediatePropagation(), true);
})();
