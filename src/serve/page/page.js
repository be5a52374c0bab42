'use strict';

// Draws Ostrel's live picture from the display lists that the program
// pushes over a WebSocket, the way the display window draws it: scaled to
// the page with its proportions kept, at the top-left corner, the
// background colour everywhere else unless the page was asked for
// transparency.
(function () {
    const RECONNECT_DELAY_MS = 1000;

    const params = new URLSearchParams(window.location.search);
    const token = params.get('token') || '';
    const transparent = params.get('transparent') === '1';
    const canvas = document.getElementById('picture');
    const context = canvas.getContext('2d');

    let images = new Map();  // image URL -> HTMLImageElement
    let picture = null;      // the latest display list
    let skinRevision = 0;    // how often the skin was loaded again after a save

    // The revision in the address keeps the browser from drawing an image
    // it fetched before the skin's files were saved.
    function withToken(url) {
        const query = [];
        if (skinRevision) query.push('skin=' + skinRevision);
        if (token) query.push('token=' + encodeURIComponent(token));
        return query.length ? url + '?' + query.join('&') : url;
    }

    function imageFor(url) {
        let image = images.get(url);
        if (!image) {
            image = new Image();
            image.onload = draw;
            image.src = withToken(url);
            images.set(url, image);
        }
        return image;
    }

    function fitCanvasToPage() {
        const ratio = window.devicePixelRatio || 1;
        const width = Math.round(canvas.clientWidth * ratio);
        const height = Math.round(canvas.clientHeight * ratio);
        if (canvas.width !== width) canvas.width = width;
        if (canvas.height !== height) canvas.height = height;
    }

    // The window's rule: the picture's size times the smaller of the two
    // ratios, each side's fraction dropped.
    function pictureSize(list) {
        const scale = Math.min(canvas.width / list.width, canvas.height / list.height);
        return {width: Math.floor(list.width * scale), height: Math.floor(list.height * scale)};
    }

    function drawImageItem(item) {
        if (!item.image) return;
        const image = imageFor(item.image);
        if (!image.complete || image.naturalWidth === 0) return;
        const [x, y, w, h] = item.place;
        const [cx, cy, cw, ch] = item.clip;
        context.save();
        context.beginPath();
        context.rect(cx, cy, cw, ch);
        context.clip();
        context.drawImage(image, x, y, w, h);
        context.restore();
    }

    function drawCounter(item) {
        context.font = item.size + 'px "' + item.font.replace(/"/g, '') + '"';
        context.fillStyle = item.color;
        context.textBaseline = 'alphabetic';
        context.fillText(item.text, item.place[0], item.place[1] + item.ascent);
    }

    function clipTo(rect) {
        context.beginPath();
        context.rect(rect[0], rect[1], rect[2], rect[3]);
        context.clip();
    }

    // A history row's inputs or frame count, or a readout: a counter's text
    // held to its clip, and set against place's right edge when right-aligned.
    function drawText(item) {
        const [x, y, w] = item.place;
        context.save();
        clipTo(item.clip);
        context.font = item.size + 'px "' + item.font.replace(/"/g, '') + '"';
        context.fillStyle = item.color;
        context.textBaseline = 'alphabetic';
        context.textAlign = item.align === 'right' ? 'right' : 'left';
        context.fillText(item.text, item.align === 'right' ? x + w : x, y + item.ascent);
        context.restore();
    }

    function pointAt(points, i) {
        return [points[2 * i], points[2 * i + 1]];
    }

    function midpoint(points, i) {
        const [x0, y0] = pointAt(points, i);
        const [x1, y1] = pointAt(points, i + 1);
        return [(x0 + x1) / 2, (y0 + y1) / 2];
    }

    // The round end of the line at point `end`: the half disc that faces away
    // from the first point that differs from it in the direction of `step`,
    // so that it meets the flat end of the stroke without covering it. A
    // line that never moves gets two halves facing apart: a dot.
    function fillEndCap(points, end, step, radius) {
        const count = points.length / 2;
        const [x, y] = pointAt(points, end);
        let angle = step > 0 ? Math.PI : 0;
        for (let i = end + step; i >= 0 && i < count; i += step) {
            const [nx, ny] = pointAt(points, i);
            if (nx !== x || ny !== y) {
                angle = Math.atan2(ny - y, nx - x);
                break;
            }
        }
        context.beginPath();
        context.arc(x, y, radius, angle + Math.PI / 2, angle + (3 * Math.PI) / 2);
        context.fill();
    }

    // A trail: each segment at its own opacity. Stroking the segments one by
    // one would cover every joint twice, a darker bead at each point of a
    // faint line, so the line is cut at the segments' midpoints instead,
    // where the pieces meet end to end in a straight line: each piece turns
    // one corner inside a single path, at the mean opacity of the two
    // segments it joins, and the line's two ends are rounded by half discs.
    function drawLine(item) {
        const points = item.points;
        const segments = points.length / 2 - 1;
        if (segments < 1) return;
        const alphas = item.alphas;
        context.save();
        clipTo(item.clip);
        context.strokeStyle = item.color;
        context.fillStyle = item.color;
        context.lineWidth = item.width;
        context.lineJoin = 'round';
        context.lineCap = 'butt';
        for (let i = 0; i <= segments; ++i) {
            const from = i === 0 ? pointAt(points, 0) : midpoint(points, i - 1);
            const to = i === segments ? pointAt(points, i) : midpoint(points, i);
            const before = alphas[Math.max(i - 1, 0)];
            const after = alphas[Math.min(i, segments - 1)];
            context.globalAlpha = (before + after) / 2 / 255;
            context.beginPath();
            context.moveTo(from[0], from[1]);
            if (i > 0 && i < segments) context.lineTo(points[2 * i], points[2 * i + 1]);
            context.lineTo(to[0], to[1]);
            context.stroke();
        }
        context.globalAlpha = alphas[0] / 255;
        fillEndCap(points, 0, 1, item.width / 2);
        context.globalAlpha = alphas[segments - 1] / 255;
        fillEndCap(points, segments, -1, item.width / 2);
        context.restore();
    }

    function draw() {
        fitCanvasToPage();
        context.setTransform(1, 0, 0, 1, 0, 0);
        context.clearRect(0, 0, canvas.width, canvas.height);
        const list = picture;
        if (!list || list.width <= 0 || list.height <= 0) return;
        if (!transparent) {
            context.fillStyle = list.color;
            context.fillRect(0, 0, canvas.width, canvas.height);
        }
        const size = pictureSize(list);
        context.save();
        context.beginPath();
        context.rect(0, 0, size.width, size.height);
        context.clip();
        context.setTransform(size.width / list.width, 0, 0, size.height / list.height, 0, 0);
        for (const item of list.items) {
            if (!item.visible) continue;
            if (item.kind === 'counter') {
                drawCounter(item);
            } else if (item.kind === 'text') {
                drawText(item);
            } else if (item.kind === 'line') {
                drawLine(item);
            } else {
                drawImageItem(item);
            }
        }
        context.restore();
    }

    function connect() {
        const scheme = window.location.protocol === 'https:' ? 'wss://' : 'ws://';
        let url = scheme + window.location.host + '/ws';
        if (token) url += '?token=' + encodeURIComponent(token);
        const socket = new WebSocket(url);
        socket.onopen = function () {
            // Ostrel may have restarted with another skin: its images are fetched anew.
            images = new Map();
        };
        socket.onmessage = function (event) {
            let message;
            try {
                message = JSON.parse(event.data);
            } catch (error) {
                return;
            }
            if (message.type !== 'frame') return;
            if (message.skin !== undefined && message.skin !== skinRevision) {
                skinRevision = message.skin;
                images = new Map();
            }
            picture = message;
            draw();
        };
        socket.onclose = function () {
            window.setTimeout(connect, RECONNECT_DELAY_MS);
        };
    }

    window.addEventListener('resize', draw);
    connect();
})();
