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

    // A trail: each segment at its own opacity, with round ends. Stroked one
    // over the other, faint segments would darken where they meet, a bead at
    // every point; so the line is drawn on a layer of its own where each
    // segment first clears what it covers. There the newer segment shows
    // wherever two overlap, which, as the alphas rise from oldest to newest,
    // is the more opaque one, as in the window.
    function drawLine(item) {
        const points = item.points;
        if (points.length < 4) return;
        const layer = lineLayer();
        layer.setTransform(context.getTransform());
        layer.strokeStyle = item.color;
        layer.lineWidth = item.width;
        layer.lineCap = 'round';
        layer.fillStyle = item.color;
        for (let i = 0; 2 * i + 3 < points.length; ++i) {
            const segment = points.slice(2 * i, 2 * i + 4);
            layer.globalCompositeOperation = 'destination-out';
            layer.globalAlpha = 1;
            paintSegment(layer, segment, item.width);
            layer.globalCompositeOperation = 'source-over';
            layer.globalAlpha = item.alphas[i] / 255;
            paintSegment(layer, segment, item.width);
        }
        context.save();
        clipTo(item.clip);
        context.setTransform(1, 0, 0, 1, 0, 0);
        context.drawImage(layer.canvas, 0, 0);
        context.restore();
    }

    // A segment [x0, y0, x1, y1] with round ends. The canvas strokes nothing
    // for a segment of no length, but a stick that stays put is a dot.
    function paintSegment(layer, [x0, y0, x1, y1], width) {
        layer.beginPath();
        if (x0 === x1 && y0 === y1) {
            layer.arc(x0, y0, width / 2, 0, 2 * Math.PI);
            layer.fill();
            return;
        }
        layer.moveTo(x0, y0);
        layer.lineTo(x1, y1);
        layer.stroke();
    }

    // The layer that lines are drawn on, cleared, as large as the canvas.
    let lineLayerContext = null;
    function lineLayer() {
        if (!lineLayerContext) lineLayerContext = document.createElement('canvas').getContext('2d');
        const layer = lineLayerContext;
        if (layer.canvas.width !== canvas.width) layer.canvas.width = canvas.width;
        if (layer.canvas.height !== canvas.height) layer.canvas.height = canvas.height;
        layer.setTransform(1, 0, 0, 1, 0, 0);
        layer.clearRect(0, 0, canvas.width, canvas.height);
        return layer;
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
