// Where the game puts things on a phone's screen, for the scripts that tap the web build: the
// canvas units for a screen's shape, as the engine gives them (engine/core/canvas_shape.h: 1080
// wide up to 9:22, 1920 high up to 3:4), and where a control of a panel lies in them, worked out
// from the panel's layout file as the engine places it (anchors in the parent's box, pivot,
// position and size, or offsets). Used by tests/web/browser_test.js and bench/web_battle_bench.js.
'use strict';
const path = require('path');
const fs = require('fs');

const root = path.resolve(__dirname, '../..');

function canvasFor(w, h) {
  const tall = h / w, layout = 1920 / 1080;
  if (Math.abs(tall - layout) <= layout * 0.01) return [1080, 1920];
  if (tall > layout) return [1080, Math.round(1080 * Math.min(tall, 22 / 9))];
  return [Math.round(1920 * Math.min(1 / tall, 3 / 4)), 1920];
}

const anchorPresets = {
  stretch: [0, 0, 1, 1], center: [0.5, 0.5, 0.5, 0.5], top: [0.5, 0, 0.5, 0], bottom: [0.5, 1, 0.5, 1],
  left: [0, 0.5, 0, 0.5], right: [1, 0.5, 1, 0.5], topLeft: [0, 0, 0, 0], topRight: [1, 0, 1, 0],
  bottomLeft: [0, 1, 0, 1], bottomRight: [1, 1, 1, 1], topStretch: [0, 0, 1, 0],
  middleStretch: [0, 0.5, 1, 0.5], bottomStretch: [0, 1, 1, 1], leftStretch: [0, 0, 0, 1],
  centerStretch: [0.5, 0, 0.5, 1], rightStretch: [1, 0, 1, 1],
};

// The box { x, y, w, h } of the control `name` of `panel` on a W x H canvas, in canvas units.
function panelControl(panel, name, W, H) {
  const layout = JSON.parse(fs.readFileSync(path.join(root, 'assets/Panels', panel + '.json'), 'utf8'));
  const vec = (v, d) => (typeof v === 'number' ? [v, v] : Array.isArray(v) ? v : d);
  function find(node, box) {
    const r = node.rect || {};
    const a = typeof r.anchors === 'string' ? anchorPresets[r.anchors]
            : Array.isArray(r.anchors) ? r.anchors : [0.5, 0.5, 0.5, 0.5];
    const pivot = vec(r.pivot, [0.5, 0.5]), size = vec(r.size, [100, 100]), pos = vec(r.position, [0, 0]);
    let lo = [0, 1].map(i => pos[i] - size[i] * pivot[i]);
    let hi = [0, 1].map(i => pos[i] + size[i] * (1 - pivot[i]));
    if (r.offsetMin) lo = vec(r.offsetMin, lo);
    if (r.offsetMax) hi = vec(r.offsetMax, hi);
    const x0 = box.x + box.w * a[0] + lo[0], y0 = box.y + box.h * a[1] + lo[1];
    const x1 = box.x + box.w * a[2] + hi[0], y1 = box.y + box.h * a[3] + hi[1];
    const here = { x: x0, y: y0, w: x1 - x0, h: y1 - y0 };
    if (node.name === name) return here;
    for (const child of node.children || []) { const found = find(child, here); if (found) return found; }
    return null;
  }
  const found = find(layout.root, { x: 0, y: 0, w: W, h: H });
  if (!found) throw new Error(`no control ${name} in ${panel}`);
  return found;
}

module.exports = { canvasFor, panelControl };
