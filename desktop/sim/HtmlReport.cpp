#include "desktop/sim/HtmlReport.h"

#include "desktop/sim/JsonReport.h"

namespace store::desktop::sim {
namespace {

constexpr const char* kHead = R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta http-equiv="Content-Security-Policy" content="default-src 'none'; style-src 'unsafe-inline'; script-src 'unsafe-inline'">
<title>store-sim report</title>
<style>
body { font: 13px/1.4 system-ui, sans-serif; margin: 16px; color: #222; background: #fafafa; }
h1 { font-size: 18px; margin: 0 0 12px; }
h2 { font-size: 15px; margin: 24px 0 8px; }
.run { display: grid; grid-template-columns: minmax(0, 1fr) 320px; gap: 16px; align-items: start; }
.lanes { overflow-x: auto; background: #fff; border: 1px solid #ddd; }
.side table { border-collapse: collapse; width: 100%; background: #fff; }
.side td { border-bottom: 1px solid #eee; padding: 2px 6px; }
.side td.n { text-align: right; font-variant-numeric: tabular-nums; }
.held { color: #1a7f37; } .broken { color: #c62828; font-weight: bold; }
.ok-badge { padding: 1px 6px; border-radius: 3px; color: #fff; }
.ok-yes { background: #1a7f37; } .ok-no { background: #c62828; }
svg text { font: 11px system-ui, sans-serif; }
.legend span { display: inline-block; margin-right: 10px; }
.sw { display: inline-block; width: 10px; height: 10px; margin-right: 3px; vertical-align: middle; }
</style>
</head>
<body>
<h1>store-sim report</h1>
<div class="legend">
<span><i class="sw" style="background:#1f6feb"></i>store call</span>
<span><i class="sw" style="background:#d29922"></i>store event</span>
<span><i class="sw" style="background:#8b949e"></i>log</span>
<span><i class="sw" style="background:#c62828"></i>error, crash, refusal</span>
<span><i class="sw" style="background:#1a7f37"></i>reward, consent</span>
<span><i class="sw" style="background:#6e40c9"></i>scenario step</span>
<span><i class="sw" style="background:#9ecbff"></i>ad span (request to end)</span>
<span><i class="sw" style="background:#d4c4f0"></i>game screen</span>
</div>
<div id="runs"></div>
<script type="application/json" id="report-data">)";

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
  function tip(node, text) { el('title', {}, node).textContent = text; }
  function secs(ms) { return (ms / 1000).toFixed(3) + 's'; }
  function colour(e) {
    if (e.kind === 'call') return '#1f6feb';
    if (e.kind === 'event') return '#d29922';
    if (e.kind === 'crash') return '#c62828';
    if (e.kind === 'reward' || e.kind === 'consent') return '#1a7f37';
    if (e.kind === 'step') return '#6e40c9';
    if (e.level === 'error') return '#c62828';
    return '#8b949e';
  }
  var laneCount = 0;

  function drawRun(run, host) {
    var section = html('section', null, host);
    section.setAttribute('data-scenario', run.scenario);
    var title = html('h2', run.scenario + ' (seed ' + run.seed + ') ', section);
    html('span', run.ok ? 'all invariants held' : 'invariant broken', title,
         'ok-badge ' + (run.ok ? 'ok-yes' : 'ok-no'));
    var grid = html('div', null, section, 'run');
    var lanesBox = html('div', null, grid, 'lanes');
    var side = html('div', null, grid, 'side');

    var events = run.events;
    var end = Math.max(1000, run.summary.virtualMillis);
    var threads = [];
    events.forEach(function (e) { if (threads.indexOf(e.thread) < 0) threads.push(e.thread); });
    function rank(t) { return t === 'main' ? 0 : t === 'android-ui' ? 1 : 2; }
    threads.sort(function (a, b) { return rank(a) - rank(b) || (a < b ? -1 : a > b ? 1 : 0); });
    var adKinds = [];
    run.ads.forEach(function (a) { if (adKinds.indexOf(a.kind) < 0) adKinds.push(a.kind); });

    // the game's screens, from each change to the next
    var screens = [];
    events.forEach(function (e) {
      if (e.kind === 'step' && e.text.indexOf('game: screen ') === 0)
        screens.push({ t: e.t, name: e.text.substring(13) });
    });

    var left = 110, laneH = 34, adH = 16, top = 24;
    var width = Math.max(900, Math.min(40000, end / 1000 * 24));
    var px = function (ms) { return left + (ms / end) * width; };
    var height = top + threads.length * laneH + 18 + (adKinds.length + 1) * adH + 20;
    var svg = el('svg', { width: left + width + 20, height: height, role: 'img' }, lanesBox);
    svg.setAttribute('aria-label', 'swim lanes of ' + run.scenario);

    // time axis
    var step = [1, 2, 5, 10, 20, 30, 60, 120, 300, 600, 1200, 3600].find(function (s) {
      return (end / 1000) / s <= 20;
    }) || 7200;
    var axis = el('g', { 'class': 'axis' }, svg);
    for (var t = 0; t <= end / 1000; t += step) {
      var x = px(t * 1000);
      el('line', { x1: x, x2: x, y1: top - 6, y2: height - 4, stroke: '#eee' }, axis);
      el('text', { x: x + 2, y: top - 10, fill: '#666' }, axis).textContent = t + 's';
    }

    threads.forEach(function (thread, i) {
      var y = top + i * laneH;
      var lane = el('g', { 'class': 'lane', 'data-thread': thread }, svg);
      laneCount++;
      el('rect', { x: 0, y: y, width: left + width + 20, height: laneH - 2,
                   fill: i % 2 ? '#f6f8fa' : '#ffffff' }, lane);
      el('text', { x: 6, y: y + laneH / 2 + 4, fill: '#333' }, lane).textContent = thread;
      events.forEach(function (e) {
        if (e.thread !== thread) return;
        var row = e.kind === 'call' ? 0 : e.kind === 'event' ? 1 : e.kind === 'log' ? 2 : 3;
        var mark = el('rect', { 'class': 'mark mark-' + e.kind, x: px(e.t) - 1,
                                y: y + 3 + row * 7, width: 3, height: 6, fill: colour(e) }, lane);
        tip(mark, secs(e.t) + ' ' + e.kind + ': ' + e.text);
        if (e.kind === 'reward') {
          var star = el('path', { 'class': 'reward',
            d: 'M' + px(e.t) + ' ' + (y + 2) + ' l5 8 l-5 8 l-5 -8 z', fill: '#1a7f37' }, lane);
          tip(star, secs(e.t) + ' ' + e.text);
        }
      });
    });

    // refusals on the main lane
    var mainIndex = threads.indexOf('main');
    var refusalY = top + Math.max(0, mainIndex) * laneH + laneH - 6;
    run.refusals.forEach(function (r) {
      var tri = el('path', { 'class': 'refusal',
        d: 'M' + px(r.t) + ' ' + (refusalY - 8) + ' l5 8 l-10 0 z', fill: '#c62828' }, svg);
      tip(tri, secs(r.t) + ' refused (' + r.why + '): ' + r.text);
    });

    // screens, then ads as spans from the request to their end, one row per kind
    var screenTop = top + threads.length * laneH + 18;
    el('text', { x: 6, y: screenTop + 11, fill: '#333' }, svg).textContent = 'screens';
    screens.forEach(function (sc, i) {
      var stop = i + 1 < screens.length ? screens[i + 1].t : end;
      var box = el('rect', { 'class': 'screen', x: px(sc.t), y: screenTop + 2,
        width: Math.max(1, px(stop) - px(sc.t)), height: adH - 5,
        fill: i % 2 ? '#e6dcf7' : '#d4c4f0', stroke: '#8a6fc4' }, svg);
      tip(box, secs(sc.t) + ' screen ' + sc.name);
      if (px(stop) - px(sc.t) > 50)
        el('text', { x: px(sc.t) + 3, y: screenTop + 11, fill: '#3b2a66' }, svg).textContent = sc.name;
    });
    var adTop = screenTop + adH + 16;
    el('text', { x: 6, y: adTop - 4, fill: '#333' }, svg).textContent = 'ads';
    adKinds.forEach(function (kind, i) {
      var y = adTop + i * adH;
      el('text', { x: 16, y: y + 11, fill: '#555' }, svg).textContent = kind;
      run.ads.forEach(function (a) {
        if (a.kind !== kind) return;
        var stop = a.ended !== null ? a.ended : end;
        var span = el('rect', { 'class': 'ad-span', x: px(a.requested), y: y + 2,
          width: Math.max(2, px(stop) - px(a.requested)), height: adH - 5,
          fill: a.outcome === 'failed' ? '#ffb3b3' : '#9ecbff', stroke: '#4a90d9' }, svg);
        tip(span, a.bridge + ': requested ' + secs(a.requested) +
            (a.shown !== null ? ', shown ' + secs(a.shown) : '') +
            (a.ended !== null ? ', ended ' + secs(a.ended) : '') + ' (' + a.outcome + ')');
        if (a.shown !== null)
          el('rect', { 'class': 'ad-shown', x: px(a.shown) - 1, y: y + 1, width: 3,
                       height: adH - 3, fill: '#0b3d91' }, svg);
      });
    });

    // summary and invariants beside the lanes
    var s = run.summary;
    var table = html('table', null, side);
    [['ads requested', s.adsRequested], ['ads shown', s.adsShown], ['ads failed', s.adsFailed],
     ['refused (throttled)', s.throttled], ['refused (paced)', s.paced],
     ['rewards granted', s.rewards], ['diamonds', s.diamonds], ['log lines', s.logLines],
     ['error lines', s.errorLines], ['virtual time', secs(s.virtualMillis)],
     ['frames', s.frames], ['quit', s.quit ? 'yes' : 'no']].forEach(function (row) {
      var tr = html('tr', null, table);
      html('td', row[0], tr);
      html('td', String(row[1]), tr, 'n');
    });
    Object.keys(s.calls).forEach(function (name) {
      var tr = html('tr', null, table);
      html('td', 'sdk ' + name, tr);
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
  }

  try {
    var data = JSON.parse(document.getElementById('report-data').textContent);
    var host = document.getElementById('runs');
    data.runs.forEach(function (run) { drawRun(run, host); });
    document.body.setAttribute('data-lanes', String(laneCount));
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

// Keeps the embedded document from closing its script element early.
std::string ScriptSafe(const std::string& json) {
    std::string safe;
    safe.reserve(json.size());
    for (std::size_t i = 0; i < json.size(); ++i) {
        if (json[i] == '<') {
            safe += "\\u003c";
            continue;
        }
        safe += json[i];
    }
    return safe;
}

}  // namespace

std::string HtmlPage(const std::vector<RunResult>& runs) {
    return std::string(kHead) + ScriptSafe(JsonText(DocumentJson(runs))) + kTail;
}

}  // namespace store::desktop::sim
