/*
 * Builds one self-contained HTML page that shows simulator runs as zoomable swim lanes. HtmlPage
 * joins the pieces in a fixed order: a head that leaves its style element open, the page's own
 * rules and legend, the runs as JSON in a data element, and a tail that closes this element and
 * carries the drawing script. No piece is a valid page by itself. The layout happens in the
 * browser, where the script parses the JSON once and draws each run from it. PageHead and
 * ScriptSafe are visible outside, so that another page can be built on the same head and the same
 * way to embed data.
 */
#include "desktop/sim/HtmlReport.h"

#include "desktop/sim/JsonReport.h"

namespace store::desktop::sim {
namespace {

// After the shared head (PageHead): the page's own style rules, then its body up to the data.
constexpr const char* kPage = R"(h3 { font-size: 13px; margin: 10px 0 4px; }
.run { display: grid; grid-template-columns: minmax(0, 1fr) 320px; gap: 16px; align-items: start; }
@media (max-width: 900px) { .run { grid-template-columns: minmax(0, 1fr); } }
.view { min-width: 0; }
.lanes { background: #fff; border: 1px solid #ddd; overflow: hidden; cursor: grab; outline: none;
         touch-action: none; user-select: none; }
.lanes.dragging { cursor: grabbing; }
.lanes:focus-visible { border-color: #1f6feb; }
.minimap { display: block; background: #fff; border: 1px solid #ddd; border-top: 0; cursor: pointer;
           width: 100%; }
.toolbar { display: flex; flex-wrap: wrap; gap: 6px; align-items: center; margin: 0 0 6px; }
.toolbar button { font: inherit; padding: 1px 8px; border: 1px solid #bbb; border-radius: 3px;
                  background: #fff; cursor: pointer; }
.toolbar .range { color: #555; font-variant-numeric: tabular-nums; }
.toolbar .hint { color: #888; font-size: 12px; }
.side { min-width: 0; }
.side table { border-collapse: collapse; width: 100%; background: #fff; table-layout: fixed; }
.side td { border-bottom: 1px solid #eee; padding: 2px 6px; overflow-wrap: anywhere; vertical-align: top; }
.side table.calls { font-size: 12px; }
.side td.n { width: 104px; white-space: nowrap; text-align: right; font-variant-numeric: tabular-nums; }
.side ul { padding-left: 18px; margin: 0; }
.side li div { overflow-wrap: anywhere; }
.held { color: #1a7f37; } .broken { color: #c62828; font-weight: bold; }
.ok-badge { padding: 1px 6px; border-radius: 3px; color: #fff; }
.ok-yes { background: #1a7f37; } .ok-no { background: #c62828; }
svg text { font: 11px system-ui, sans-serif; }
.legend { display: flex; flex-wrap: wrap; gap: 2px 12px; margin: 0 0 4px; }
.legend span { white-space: nowrap; }
.legend svg { vertical-align: middle; margin-right: 3px; }
#tip { position: fixed; z-index: 10; max-width: 480px; padding: 4px 6px; background: #24292f;
       color: #fff; border-radius: 3px; font-size: 12px; pointer-events: none; white-space: pre-wrap;
       overflow-wrap: anywhere; }
</style>
</head>
<body>
<h1>store-sim report</h1>
<div class="legend">
<span><svg width="10" height="10"><rect width="10" height="10" fill="#1f6feb"/></svg>store call</span>
<span><svg width="10" height="10"><rect width="10" height="10" fill="#d29922"/></svg>store event</span>
<span><svg width="10" height="10"><rect width="10" height="10" fill="#8b949e"/></svg>log</span>
<span><svg width="10" height="10"><rect width="10" height="10" fill="#c62828"/></svg>error, crash</span>
<span><svg width="10" height="10"><rect width="10" height="10" fill="#1a7f37"/></svg>reward, consent</span>
<span><svg width="10" height="10"><rect width="10" height="10" fill="#6e40c9"/></svg>scenario step</span>
<span><svg width="12" height="12"><path d="M6 1 l5 5 l-5 5 l-5 -5 z" fill="#1a7f37"/></svg>reward granted</span>
<span><svg width="12" height="10"><path d="M6 1 l5 8 l-10 0 z" fill="#c62828"/></svg>request refused</span>
<span><svg width="12" height="12"><path d="M6 11 l5 -8 l-10 0 z" fill="#b00020"/></svg>invariant broken</span>
<span><svg width="22" height="10"><rect width="22" height="10" fill="#9ecbff" stroke="#4a90d9"/></svg>ad (request to end)</span>
<span><svg width="22" height="10"><rect width="22" height="10" fill="#9ecbff" stroke="#4a90d9"/><rect x="9" width="3" height="10" fill="#0b3d91"/></svg>shown</span>
<span><svg width="22" height="10"><rect width="22" height="10" fill="#b7e4c7" stroke="#1a7f37"/></svg>rewarded</span>
<span><svg width="22" height="10"><rect width="22" height="10" fill="#ffd8a8" stroke="#d9822b"/></svg>closed early</span>
<span><svg width="22" height="10"><rect width="22" height="10" fill="#ffb3b3" stroke="#c62828"/></svg>failed</span>
<span><svg width="22" height="10"><rect width="22" height="10" fill="#eaf3ff" stroke="#4a90d9" stroke-dasharray="3 2"/><path d="M16 1 l5 4 l-5 4 z" fill="#4a90d9"/></svg>still open at the end</span>
<span><svg width="22" height="10"><rect width="22" height="10" fill="#d4c4f0" stroke="#8a6fc4"/></svg>game screen</span>
<span><svg width="22" height="10"><rect width="22" height="10" fill="#f3d9b1" stroke="#b7791f"/></svg>popup</span>
</div>
<div id="tip" hidden></div>
<div id="runs"></div>
<script type="application/json" id="report-data">)";

// Must follow the JSON directly, since its first tag ends the element that the page part opened
// for the data. The script reports its own state on the body element: data-errors collects
// messages from the window's error event and from the final catch, data-lanes holds the number of
// lanes drawn, and data-ready is set only after every run was drawn. Something that loads the page
// can wait for data-ready and then read data-errors. One try block surrounds the loop over the
// runs, so an exception in one run also keeps the later ones from being drawn.
constexpr const char* kTail = R"(</script>
<script>
(function () {
  'use strict';
  var errors = [];
  window.addEventListener('error', function (e) {
    errors.push(String(e.message));
    document.body.setAttribute('data-errors', errors.join(' | '));
  });
  var NS = 'http://www.w3.org/2000/svg';
  function el(name, attrs, parent) {
    var node = document.createElementNS(NS, name);
    for (var k in attrs) node.setAttribute(k, attrs[k]);
    if (parent) parent.appendChild(node);
    return node;
  }
  function html(name, text, parent, cls) {
    var node = document.createElement(name);
    if (text !== undefined && text !== null) node.textContent = text;
    if (cls) node.className = cls;
    if (parent) parent.appendChild(node);
    return node;
  }
  function secs(ms) { return (ms / 1000).toFixed(3) + 's'; }
  function pad(n, digits) { var t = String(n); while (t.length < digits) t = '0' + t; return t; }
  // A time axis label: whole units for coarse steps, fractions of a second for fine ones.
  function clock(ms, step) {
    var h = Math.floor(ms / 3600000), m = Math.floor((ms % 3600000) / 60000);
    var s = (ms % 60000) / 1000;
    var places = step >= 1000 ? 0 : step >= 100 ? 1 : step >= 10 ? 2 : 3;
    var st = s.toFixed(places);
    if (h === 0 && m === 0) return st + 's';
    var whole = pad(st.split('.')[0], 2) + (places ? '.' + st.split('.')[1] : '');
    if (h === 0) return m + ':' + whole;
    return h + ':' + pad(m, 2) + ':' + whole;
  }
  function colour(e) {
    if (e.kind === 'call') return '#1f6feb';
    if (e.kind === 'event') return '#d29922';
    if (e.kind === 'crash') return '#c62828';
    if (e.kind === 'reward' || e.kind === 'consent') return '#1a7f37';
    if (e.kind === 'step') return '#6e40c9';
    if (e.level === 'error') return '#c62828';
    return '#8b949e';
  }
  function hot(e) { return e.kind === 'crash' || e.level === 'error'; }

  // One tooltip for the page: any element with data-tip shows it on hover.
  var tipBox = document.getElementById('tip');
  function placeTip(x, y) {
    var w = tipBox.offsetWidth, h = tipBox.offsetHeight;
    tipBox.style.left = Math.max(0, Math.min(x + 12, window.innerWidth - w - 4)) + 'px';
    tipBox.style.top = (y + 16 + h > window.innerHeight ? Math.max(0, y - h - 8) : y + 16) + 'px';
  }
  document.addEventListener('mouseover', function (e) {
    var target = e.target && e.target.closest ? e.target.closest('[data-tip]') : null;
    if (!target) { tipBox.hidden = true; return; }
    tipBox.textContent = target.getAttribute('data-tip');
    tipBox.hidden = false;
    placeTip(e.clientX, e.clientY);
  });
  document.addEventListener('mousemove', function (e) {
    if (!tipBox.hidden) placeTip(e.clientX, e.clientY);
  });

  var STEPS = [1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 15000, 30000,
               60000, 120000, 300000, 600000, 900000, 1800000, 3600000, 7200000, 10800000,
               21600000, 43200000, 86400000];
  var MIN_SPAN = 20;  // ms: the deepest zoom
  var runCount = 0;

  // Index of the first item whose time is >= t in a list sorted by time.
  function lowerBound(list, t, time) {
    var lo = 0, hi = list.length;
    while (lo < hi) {
      var mid = (lo + hi) >> 1;
      if (time(list[mid]) < t) lo = mid + 1; else hi = mid;
    }
    return lo;
  }

  function drawRun(run, host) {
    var section = html('section', null, host);
    section.setAttribute('data-scenario', run.scenario);
    var clipId = 'lanes-clip-' + (runCount++);
    var title = html('h2', run.scenario + ' (seed ' + run.seed + ') ', section);
    html('span', run.ok ? 'all invariants held' : 'invariant broken', title,
         'ok-badge ' + (run.ok ? 'ok-yes' : 'ok-no'));
    var grid = html('div', null, section, 'run');
    var view = html('div', null, grid, 'view');
    var toolbar = html('div', null, view, 'toolbar');
    var buttons = {};
    [['fit', 'fit'], ['in', '+'], ['out', '\u2212'], ['left', '\u2190'], ['right', '\u2192']]
      .forEach(function (b) {
        var button = html('button', b[1], toolbar);
        button.type = 'button';
        button.setAttribute('data-action', b[0]);
        buttons[b[0]] = button;
      });
    var rangeText = html('span', '', toolbar, 'range');
    html('span', 'wheel: zoom \u00b7 drag or shift+wheel: pan \u00b7 keys + \u2212 \u2190 \u2192 0',
         toolbar, 'hint');
    var lanesBox = html('div', null, view, 'lanes');
    lanesBox.tabIndex = 0;
    var side = html('div', null, grid, 'side');

    var events = run.events;
    var end = Math.max(1000, run.summary.virtualMillis);
    var threads = [];
    events.forEach(function (e) { if (threads.indexOf(e.thread) < 0) threads.push(e.thread); });
    function rank(t) { return t === 'main' ? 0 : t === 'android-ui' ? 1 : 2; }
    threads.sort(function (a, b) { return rank(a) - rank(b) || (a < b ? -1 : a > b ? 1 : 0); });
    var adKinds = [];
    run.ads.forEach(function (a) { if (adKinds.indexOf(a.kind) < 0) adKinds.push(a.kind); });

    // Records per lane and row, in time order, so that a view draws only what it shows.
    function rowOf(e) { return e.kind === 'call' ? 0 : e.kind === 'event' ? 1 : e.kind === 'log' ? 2 : 3; }
    var rows = threads.map(function () { return [[], [], [], []]; });
    var rewards = [];
    events.forEach(function (e) {
      rows[threads.indexOf(e.thread)][rowOf(e)].push(e);
      if (e.kind === 'reward') rewards.push(e);
    });

    // The game's screens from each change to the next; popups from opening to closing (or to
    // the next screen, which takes them away).
    var screens = [], popups = [], openPopups = {};
    events.forEach(function (e) {
      if (e.kind !== 'step') return;
      var m;
      if (e.text.indexOf('game: screen ') === 0) {
        screens.push({ t: e.t, name: e.text.substring(13) });
        Object.keys(openPopups).forEach(function (k) { openPopups[k].stop = e.t; });
        openPopups = {};
      } else if ((m = /^game: popup (\S+) closed/.exec(e.text))) {
        if (openPopups[m[1]]) { openPopups[m[1]].stop = e.t; delete openPopups[m[1]]; }
      } else if ((m = /^game: popup (\S+) over/.exec(e.text))) {
        var p = { t: e.t, stop: null, name: m[1] };
        popups.push(p);
        openPopups[m[1]] = p;
      }
    });
    screens.forEach(function (sc, i) { sc.stop = i + 1 < screens.length ? screens[i + 1].t : end; });
    popups.forEach(function (p) { if (p.stop === null) p.stop = end; });

    var violations = [];
    run.invariants.forEach(function (inv) {
      inv.violations.forEach(function (v) {
        if (v.t !== null) violations.push({ t: v.t, name: inv.name, detail: v.detail });
      });
    });

    function outcomeOf(a) {
      if (a.outcome === 'failed') return 'failed';
      if (a.outcome === 'open') return 'open';
      if (a.outcome === 'rewarded') return 'rewarded';
      if (a.kind === 'rewardVideo' && a.outcome === 'closed') return 'closed-early';
      return 'ended';
    }
    var SPAN_STYLE = {
      failed: { fill: '#ffb3b3', stroke: '#c62828' },
      open: { fill: '#eaf3ff', stroke: '#4a90d9', dash: '3 2' },
      rewarded: { fill: '#b7e4c7', stroke: '#1a7f37' },
      'closed-early': { fill: '#ffd8a8', stroke: '#d9822b' },
      ended: { fill: '#9ecbff', stroke: '#4a90d9' }
    };
    var adsByKind = adKinds.map(function (kind) {
      return run.ads.filter(function (a) { return a.kind === kind; });
    });

    var left = 110, laneH = 34, adH = 16, top = 30, right = 14;
    var screenTop = top + threads.length * laneH + 10;
    var adTop = screenTop + adH * 2 + 16;
    var height = adTop + adKinds.length * adH + 10;
    var svg = el('svg', { height: height, role: 'img' }, lanesBox);
    svg.setAttribute('aria-label', 'swim lanes of ' + run.scenario);
    var mini = el('svg', { 'class': 'minimap', height: 34, role: 'img' }, view);
    mini.setAttribute('aria-label', 'the whole run; drag the window to move the view');

    var state = { a: 0, b: end };
    function widthNow() { return Math.max(200, lanesBox.clientWidth - left - right); }

    function clampView(a, b) {
      var span = Math.min(end, Math.max(MIN_SPAN, b - a));
      a = Math.max(0, Math.min(a, end - span));
      state.a = a;
      state.b = a + span;
    }
    function setView(a, b) { clampView(a, b); draw(); }
    function zoomAt(factor, t) {
      var span = state.b - state.a;
      var next = Math.min(end, Math.max(MIN_SPAN, span * factor));
      var at = (t - state.a) / span;
      setView(t - at * next, t - at * next + next);
    }
    function pan(fraction) {
      var span = state.b - state.a;
      setView(state.a + fraction * span, state.b + fraction * span);
    }

    function draw() {
      while (svg.firstChild) svg.removeChild(svg.firstChild);
      var width = widthNow();
      var a = state.a, b = state.b, span = b - a;
      var px = function (ms) { return left + ((ms - a) / span) * width; };
      var clampPx = function (x) { return Math.max(left - 2, Math.min(left + width + 2, x)); };
      svg.setAttribute('width', left + width + right);
      section.setAttribute('data-view-start', String(Math.round(a)));
      section.setAttribute('data-view-end', String(Math.round(b)));
      rangeText.textContent = 'showing ' + clock(Math.round(a), 1) + ' \u2013 ' +
        clock(Math.round(b), 1) + ' of ' + clock(end, 1);

      var clip = el('clipPath', { id: clipId }, el('defs', {}, svg));
      el('rect', { x: left, y: 0, width: width, height: height }, clip);
      var clipRef = 'url(#' + clip.id + ')';

      // time axis: a label at every step that fits about 90 px apart
      var step = STEPS.find(function (s) { return (span / s) * 90 <= width; }) || STEPS[STEPS.length - 1];
      var axis = el('g', { 'class': 'axis' }, svg);
      for (var t = Math.ceil(a / step) * step; t <= b; t += step) {
        var x = px(t);
        el('line', { x1: x, x2: x, y1: top - 6, y2: height - 4, stroke: '#eee' }, axis);
        el('text', { 'class': 'tick', x: x + 2, y: top - 12, fill: '#666' }, axis).textContent = clock(t, step);
      }

      // the run's start and end, so that a fitted view shows both
      [0, end].forEach(function (t, i) {
        if (t < a || t > b) return;
        var line = el('line', { 'class': i ? 'run-end' : 'run-start', x1: px(t), x2: px(t), y1: top - 4,
          y2: height - 4, stroke: '#24292f', 'stroke-width': 2 }, svg);
        line.setAttribute('data-tip', (i ? 'end of the run, ' : 'start of the run, ') + secs(t));
      });

      threads.forEach(function (thread, i) {
        var y = top + i * laneH;
        var lane = el('g', { 'class': 'lane', 'data-thread': thread }, svg);
        el('rect', { x: 0, y: y, width: left + width + right, height: laneH - 2,
                     fill: i % 2 ? '#f6f8fa' : '#ffffff' }, lane);
        el('text', { x: 6, y: y + laneH / 2 + 4, fill: '#333' }, lane).textContent = thread;
        var marks = el('g', { 'clip-path': clipRef }, lane);
        rows[i].forEach(function (list, row) {
          var from = lowerBound(list, a, function (e) { return e.t; });
          var to = lowerBound(list, b + 1, function (e) { return e.t; });
          var ry = y + 3 + row * 7;
          // Several records on the same 2 px are one mark that counts them.
          var bucket = null;
          function flush() {
            if (!bucket) return;
            var first = bucket.items[0];
            var mark = el('rect', { 'class': 'mark mark-' + first.kind, x: bucket.x - 1, y: ry, width: 3,
              height: 6, fill: bucket.hot ? '#c62828' : colour(first) }, marks);
            var text = secs(first.t) + ' ' + first.kind + ': ' + first.text;
            if (bucket.items.length > 1)
              text = bucket.items.length + ' records from ' + secs(first.t) + ' to ' +
                secs(bucket.items[bucket.items.length - 1].t) + '; the first: ' + text;
            mark.setAttribute('data-tip', text);
            bucket = null;
          }
          for (var k = from; k < to; ++k) {
            var e = list[k], ex = px(e.t), col = Math.floor(ex / 2);
            if (bucket && bucket.col === col) {
              bucket.items.push(e);
              bucket.hot = bucket.hot || hot(e);
              continue;
            }
            flush();
            bucket = { col: col, x: ex, items: [e], hot: hot(e) };
          }
          flush();
        });
      });
      rewards.forEach(function (e) {
        if (e.t < a || e.t > b) return;
        var y = top + threads.indexOf(e.thread) * laneH;
        var star = el('path', { 'class': 'reward',
          d: 'M' + px(e.t) + ' ' + (y + 2) + ' l5 8 l-5 8 l-5 -8 z', fill: '#1a7f37' }, svg);
        star.setAttribute('data-tip', secs(e.t) + ' ' + e.text);
      });

      // refusals on the main lane
      var mainIndex = threads.indexOf('main');
      var refusalY = top + Math.max(0, mainIndex) * laneH + laneH - 6;
      run.refusals.forEach(function (r) {
        if (r.t < a || r.t > b) return;
        var tri = el('path', { 'class': 'refusal',
          d: 'M' + px(r.t) + ' ' + (refusalY - 8) + ' l5 8 l-10 0 z', fill: '#c62828' }, svg);
        tri.setAttribute('data-tip', secs(r.t) + ' refused (' + r.why + '): ' + r.text);
      });

      // broken invariants on the time axis, with a line through the lanes
      violations.forEach(function (v) {
        if (v.t < a || v.t > b) return;
        var x = px(v.t);
        var g = el('g', { 'class': 'violation' }, svg);
        el('line', { x1: x, x2: x, y1: top - 4, y2: height - 4, stroke: '#b00020',
                     'stroke-width': 1.5, 'stroke-dasharray': '4 3' }, g);
        el('path', { d: 'M' + x + ' ' + (top - 2) + ' l6 -10 l-12 0 z', fill: '#b00020' }, g);
        g.setAttribute('data-tip', secs(v.t) + ' invariant broken: ' + v.name + ': ' + v.detail);
      });

      // segments of a row: screens, popups; a label when it fits
      function segments(list, sorted, y, h, cls, fills, stroke, labelColour) {
        var from = sorted ? lowerBound(list, a, function (s) { return s.stop; }) : 0;
        for (var i = from; i < list.length && list[i].t <= b; ++i) {
          var sc = list[i], x0 = clampPx(px(sc.t)), x1 = clampPx(px(sc.stop));
          if (x1 < left || x0 > left + width) continue;
          var box = el('rect', { 'class': cls, x: x0, y: y, width: Math.max(1, x1 - x0), height: h,
            fill: fills[i % 2], stroke: stroke }, svg);
          box.setAttribute('data-name', sc.name);
          box.setAttribute('data-tip', secs(sc.t) + ' \u2013 ' + secs(sc.stop) + ' ' +
            (cls === 'popup' ? 'popup ' : 'screen ') + sc.name);
          if (x1 - x0 > sc.name.length * 6.2 + 8)
            el('text', { 'class': cls + '-label', x: x0 + 3, y: y + h - 3, fill: labelColour }, svg).textContent = sc.name;
        }
      }
      el('text', { x: 6, y: screenTop + 11, fill: '#333' }, svg).textContent = 'screens';
      el('text', { x: 6, y: screenTop + adH + 11, fill: '#333' }, svg).textContent = 'popups';
      // screens end in time order, so a search finds the first in view; popups may nest
      segments(screens, true, screenTop + 2, adH - 4, 'screen', ['#d4c4f0', '#e6dcf7'], '#8a6fc4', '#3b2a66');
      segments(popups, false, screenTop + adH + 2, adH - 4, 'popup', ['#f3d9b1', '#f8e6c8'], '#b7791f', '#5c3d0a');

      el('text', { x: 6, y: adTop - 4, fill: '#333' }, svg).textContent = 'ads';
      adKinds.forEach(function (kind, i) {
        var y = adTop + i * adH;
        el('text', { x: 16, y: y + 11, fill: '#555' }, svg).textContent = kind;
        var g = el('g', { 'clip-path': clipRef }, svg);
        adsByKind[i].forEach(function (ad) {
          var stop = ad.ended !== null ? ad.ended : end;
          if (stop < a || ad.requested > b) return;
          var outcome = outcomeOf(ad), style = SPAN_STYLE[outcome];
          var x0 = clampPx(px(ad.requested)), x1 = clampPx(px(stop));
          var attrs = { 'class': 'ad-span', 'data-outcome': outcome, x: x0, y: y + 2,
                        width: Math.max(2, x1 - x0), height: adH - 5, fill: style.fill, stroke: style.stroke };
          if (style.dash) attrs['stroke-dasharray'] = style.dash;
          var spanMark = el('rect', attrs, g);
          spanMark.setAttribute('data-tip', ad.bridge + ': requested ' + secs(ad.requested) +
            (ad.shown !== null ? ', shown ' + secs(ad.shown) : '') +
            (ad.ended !== null ? ', ended ' + secs(ad.ended) : ', still open at the end') +
            ' (' + ad.outcome + (outcome === 'closed-early' ? ' early, no reward' : '') +
            (ad.clicked ? ', clicked' : '') + ')');
          if (ad.shown !== null && ad.shown >= a && ad.shown <= b)
            el('rect', { 'class': 'ad-shown', x: px(ad.shown) - 1, y: y + 1, width: 3,
                         height: adH - 3, fill: '#0b3d91' }, g);
          if (outcome === 'open')
            el('path', { 'class': 'ad-open-end', d: 'M' + (x1 - 6) + ' ' + (y + 3) + ' l6 4 l-6 4 z',
                         fill: '#4a90d9' }, g);
        });
      });
      drawMinimap();
      buttons.fit.disabled = state.a <= 0 && state.b >= end;
    }

    // The whole run in one strip, with the view as a window on it.
    var miniWindow = null;
    var miniDrawn = false;
    function miniWidth() { return Math.max(200, mini.clientWidth || lanesBox.clientWidth); }
    function drawMinimap() {
      var w = miniWidth();
      var toX = function (ms) { return (ms / end) * w; };
      if (!miniDrawn || Number(mini.getAttribute('data-width')) !== w) {
        while (mini.firstChild) mini.removeChild(mini.firstChild);
        mini.setAttribute('data-width', String(w));
        screens.forEach(function (sc, i) {
          el('rect', { x: toX(sc.t), y: 2, width: Math.max(0.5, toX(sc.stop) - toX(sc.t)), height: 10,
                       fill: i % 2 ? '#e6dcf7' : '#d4c4f0' }, mini);
        });
        // one column per pixel that holds any ad, per outcome colour
        var cols = {};
        run.ads.forEach(function (ad) {
          var x0 = Math.floor(toX(ad.requested)), x1 = Math.floor(toX(ad.ended !== null ? ad.ended : end));
          var fill = SPAN_STYLE[outcomeOf(ad)].stroke;
          for (var x = x0; x <= x1; ++x) if (!cols[x] || fill === '#c62828') cols[x] = fill;
        });
        Object.keys(cols).forEach(function (x) {
          el('rect', { x: Number(x), y: 16, width: 1, height: 8, fill: cols[x] }, mini);
        });
        violations.forEach(function (v) {
          el('rect', { x: toX(v.t) - 1, y: 0, width: 2, height: 34, fill: '#b00020' }, mini);
        });
        miniWindow = el('rect', { 'class': 'minimap-window', y: 1, height: 32, fill: 'rgba(31,111,235,0.15)',
                                  stroke: '#1f6feb' }, mini);
        miniDrawn = true;
      }
      miniWindow.setAttribute('x', toX(state.a));
      miniWindow.setAttribute('width', Math.max(3, toX(state.b) - toX(state.a)));
    }

    // --- interaction ---
    function timeAt(clientX) {
      var box = svg.getBoundingClientRect();
      var x = Math.max(0, Math.min(widthNow(), clientX - box.left - left));
      return state.a + (x / widthNow()) * (state.b - state.a);
    }
    lanesBox.addEventListener('wheel', function (e) {
      e.preventDefault();
      var delta = e.deltaMode === 1 ? e.deltaY * 16 : e.deltaY;
      if (e.shiftKey || Math.abs(e.deltaX) > Math.abs(e.deltaY)) {
        var dx = e.shiftKey ? delta : e.deltaX;
        pan(dx / widthNow());
        return;
      }
      zoomAt(Math.exp(delta * 0.002), timeAt(e.clientX));
    }, { passive: false });
    var drag = null;
    lanesBox.addEventListener('pointerdown', function (e) {
      if (e.button !== 0) return;
      lanesBox.focus({ preventScroll: true });
      drag = { x: e.clientX, a: state.a, b: state.b };
      lanesBox.classList.add('dragging');
      if (lanesBox.setPointerCapture && e.pointerId !== undefined) {
        try { lanesBox.setPointerCapture(e.pointerId); } catch (ignored) { /* synthetic pointer */ }
      }
    });
    lanesBox.addEventListener('pointermove', function (e) {
      if (!drag) return;
      var shift = ((drag.x - e.clientX) / widthNow()) * (drag.b - drag.a);
      setView(drag.a + shift, drag.b + shift);
    });
    function endDrag() { drag = null; lanesBox.classList.remove('dragging'); }
    lanesBox.addEventListener('pointerup', endDrag);
    lanesBox.addEventListener('pointercancel', endDrag);
    lanesBox.addEventListener('keydown', function (e) {
      var centre = (state.a + state.b) / 2;
      if (e.key === '+' || e.key === '=') zoomAt(0.5, centre);
      else if (e.key === '-' || e.key === '_') zoomAt(2, centre);
      else if (e.key === 'ArrowLeft') pan(-0.2);
      else if (e.key === 'ArrowRight') pan(0.2);
      else if (e.key === 'Home') setView(0, state.b - state.a);
      else if (e.key === 'End') setView(end - (state.b - state.a), end);
      else if (e.key === '0' || e.key === 'f') setView(0, end);
      else return;
      e.preventDefault();
    });
    var miniDrag = null;
    function miniTime(clientX) {
      var box = mini.getBoundingClientRect();
      return (Math.max(0, Math.min(box.width, clientX - box.left)) / box.width) * end;
    }
    mini.addEventListener('pointerdown', function (e) {
      if (e.button !== 0) return;
      var t = miniTime(e.clientX), span = state.b - state.a;
      // a press outside the window centres the view there; then the window follows the pointer
      if (t < state.a || t > state.b) setView(t - span / 2, t + span / 2);
      miniDrag = { t: t, a: state.a };
      if (mini.setPointerCapture && e.pointerId !== undefined) {
        try { mini.setPointerCapture(e.pointerId); } catch (ignored) { /* synthetic pointer */ }
      }
    });
    mini.addEventListener('pointermove', function (e) {
      if (!miniDrag) return;
      var shift = miniTime(e.clientX) - miniDrag.t, span = state.b - state.a;
      setView(miniDrag.a + shift, miniDrag.a + shift + span);
    });
    mini.addEventListener('pointerup', function () { miniDrag = null; });
    buttons.fit.addEventListener('click', function () { setView(0, end); });
    buttons['in'].addEventListener('click', function () { zoomAt(0.5, (state.a + state.b) / 2); });
    buttons.out.addEventListener('click', function () { zoomAt(2, (state.a + state.b) / 2); });
    buttons.left.addEventListener('click', function () { pan(-0.2); });
    buttons.right.addEventListener('click', function () { pan(0.2); });
    window.addEventListener('resize', function () { miniDrawn = false; draw(); });

    // summary and invariants beside the lanes
    var s = run.summary;
    var table = html('table', null, side);
    table.className = 'summary';
    [['ads requested', s.adsRequested], ['ads shown', s.adsShown], ['ads failed', s.adsFailed],
     ['refused (throttled)', s.throttled], ['refused (paced)', s.paced],
     ['rewards granted', s.rewards], ['diamonds', s.diamonds], ['log lines', s.logLines],
     ['error lines', s.errorLines],
     ['virtual time', s.virtualMillis < 60000 ? secs(s.virtualMillis) : clock(s.virtualMillis, 1)],
     ['frames', s.frames], ['quit', s.quit ? 'yes' : 'no']].forEach(function (row) {
      var tr = html('tr', null, table);
      html('td', row[0], tr);
      html('td', String(row[1]), tr, 'n');
    });
    // Store calls by Class.method: a long name breaks after its dot, never over its figure.
    html('h3', 'store calls', side);
    var calls = html('table', null, side);
    calls.className = 'calls';
    Object.keys(s.calls).forEach(function (name) {
      var tr = html('tr', null, calls);
      var cell = html('td', null, tr);
      name.split('.').forEach(function (part, i) {
        if (i > 0) { cell.appendChild(document.createTextNode('.')); cell.appendChild(document.createElement('wbr')); }
        cell.appendChild(document.createTextNode(part));
      });
      html('td', String(s.calls[name]), tr, 'n');
    });
    html('h3', 'invariants', side);
    var list = html('ul', null, side);
    run.invariants.forEach(function (inv) {
      var li = html('li', (inv.held ? 'held: ' : 'BROKEN: ') + inv.description, list,
                    inv.held ? 'held' : 'broken');
      li.setAttribute('data-invariant', inv.name);
      inv.violations.forEach(function (v) {
        html('div', (v.t !== null ? secs(v.t) + ': ' : '') + v.detail, li);
      });
    });
    draw();
  }

  try {
    var data = JSON.parse(document.getElementById('report-data').textContent);
    var host = document.getElementById('runs');
    data.runs.forEach(function (run) { drawRun(run, host); });
    document.body.setAttribute('data-lanes', String(document.querySelectorAll('.lane').length));
    document.body.setAttribute('data-ready', 'yes');
  } catch (e) {
    errors.push(String(e && e.stack || e));
    document.body.setAttribute('data-errors', errors.join(' | '));
  }
})();
</script>
</body>
</html>
)";

}  // namespace

// Ends inside an open style element, so that a caller can add its own rules; the caller must then
// close the style and the head and supply the body. The title is placed in the markup as it stands
// and therefore must not contain characters that HTML treats as markup. Because the policy's
// default is to allow nothing, an image, font or request added to a page would be blocked even
// from a data address until the policy names its kind.
std::string PageHead(std::string_view title) {
    // No network: the policy lets the page run its own inline script and style only.
    return std::string(R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<meta http-equiv="Content-Security-Policy" content="default-src 'none'; style-src 'unsafe-inline'; script-src 'unsafe-inline'">
<title>)") +
           std::string(title) + R"(</title>
<style>
body { font: 13px/1.4 system-ui, sans-serif; margin: 12px 16px; color: #222; background: #fafafa; }
h1 { font-size: 18px; margin: 0 0 8px; }
h2 { font-size: 15px; margin: 16px 0 6px; }
)";
}

// Rewrites JSON so that it can stand inside a script element. The HTML parser looks for the
// closing tag without regard to JSON's quotes, so a log line that contains one would end the data
// there and spill the rest into the page. In JSON a "<" can occur only within a string, where the
// escape means the same character, so JSON.parse returns the original text. That holds for JSON
// alone: markup or style text passed through here would be spoiled.
std::string ScriptSafe(const std::string& json) {
    std::string safe;
    // Enough when nothing is escaped. Each "<" adds five bytes, so "a<b" grows from 3 to 8, and
    // the string then enlarges itself as needed.
    safe.reserve(json.size());
    // Going byte by byte does not harm UTF-8 text, since the bytes of a longer character are all
    // 0x80 or above and cannot equal "<".
    for (std::size_t i = 0; i < json.size(); ++i) {
        if (json[i] == '<') {
            // The doubled backslash puts a single one into the output, which leaves the decoding
            // to the JSON parser in the browser.
            safe += "\\u003c";
            continue;
        }
        safe += json[i];
    }
    return safe;
}

// Holds the whole page in memory as one string that grows with the records of the runs. The script
// in the tail reads the JSON by field names such as events, ads, refusals, invariants and summary,
// and the compiler does not see this link: a field renamed in DocumentJson must be renamed in the
// script too.
std::string HtmlPage(const std::vector<RunResult>& runs) {
    // Only the JSON goes through ScriptSafe; the parts around it are real markup and need their
    // tags. The escaping comes after JsonText because it works on finished text: done earlier, on
    // single values, its backslashes would be escaped once more.
    return PageHead("store-sim report") + kPage + ScriptSafe(JsonText(DocumentJson(runs))) + kTail;
}

}  // namespace store::desktop::sim
