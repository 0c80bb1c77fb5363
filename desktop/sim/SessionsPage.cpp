/*
 * Builds the HTML page for a sessions document by joining four strings: the shared head, fixed
 * markup, the document as JSON and the script that draws it. No figure is worked out in C++; in
 * the browser the script reads the JSON back from its element and fills the empty head, failures
 * and figures elements by id. The ids in kPage and the lookups in kTail therefore have to change
 * together, and the script's field names have to match the document's. The two constants are
 * halves of one page: kPage opens elements that kTail closes.
 */
#include "desktop/sim/SessionsPage.h"

#include "desktop/sim/HtmlReport.h"
#include "desktop/sim/JsonReport.h"

namespace store::desktop::sim {
namespace {

// After the shared head (PageHead): the page's own style rules, then its body up to the data.
constexpr const char* kPage =
    R"(.grid { display: grid; grid-template-columns: repeat(auto-fill, minmax(300px, 1fr)); gap: 10px; }
.figure { background: #fff; border: 1px solid #ddd; padding: 6px 8px; min-width: 0; }
.figure h3 { font-size: 13px; margin: 0 0 2px; overflow-wrap: anywhere; }
.figure .ranks { color: #555; font-size: 12px; font-variant-numeric: tabular-nums; }
svg text { font: 10px system-ui, sans-serif; fill: #555; }
.ok-badge { padding: 1px 6px; border-radius: 3px; color: #fff; }
.ok-yes { background: #1a7f37; } .ok-no { background: #c62828; }
table { border-collapse: collapse; background: #fff; }
td, th { border-bottom: 1px solid #eee; padding: 2px 8px; text-align: left; vertical-align: top; }
code { user-select: all; overflow-wrap: anywhere; }
</style>
</head>
<body>
<h1>store-sim sessions</h1>
<div id="head"></div>
<h2>Failed sessions</h2>
<div id="failures"></div>
<h2>Distributions per session</h2>
<div class="grid" id="figures"></div>
<script type="application/json" id="sessions-data">)";

// Starts by closing the data element that kPage left open. For each figure the script splits min
// to max into equal whole-number bins: with min 0 and max 99 the span is 100, the width ceil(100 /
// 30) = 4 and there are 25 bins, so a value of 99 lands in bin 24. Bars are scaled to the fullest
// bin, which gets 68 units. sessionMillis is binned in milliseconds and divided by 1000 only for
// display. data-ready is set last, so it is missing when the script throws on the way, and
// data-errors then holds the message.
constexpr const char* kTail = R"(</script>
<script>
(function () {
  var errors = [];
  window.addEventListener('error', function (e) {
    errors.push(String(e.message));
    document.body.setAttribute('data-errors', errors.join(' | '));
  });
  var doc = JSON.parse(document.getElementById('sessions-data').textContent);
  var s = doc.sessions;
  var NS = 'http://www.w3.org/2000/svg';
  function el(tag, attrs, text) {
    var node = tag.indexOf('svg:') === 0 ? document.createElementNS(NS, tag.slice(4))
                                         : document.createElement(tag);
    for (var k in attrs || {}) node.setAttribute(k, attrs[k]);
    if (text !== undefined) node.textContent = text;
    return node;
  }
  var head = document.getElementById('head');
  var badge = el('span', {'class': 'ok-badge ' + (doc.ok ? 'ok-yes' : 'ok-no')}, doc.ok ? 'ok' : 'failed');
  head.appendChild(badge);
  head.appendChild(document.createTextNode(' ' + s.measured + ' of ' + s.count + ' sessions of ' +
      s.scenario + ' measured (seeds ' + s.firstSeed + '..' + (s.firstSeed + s.count - 1) + '), ' +
      s.jobs + ' worker processes, ' + s.wallSeconds.toFixed(2) + ' s wall'));

  var failures = document.getElementById('failures');
  if (s.failures.length === 0) {
    failures.textContent = 'none';
  } else {
    var table = el('table', {'id': 'failed-seeds'});
    table.appendChild(el('tr')).append(el('th', {}, 'seed'), el('th', {}, 'why'), el('th', {}, 'replay'));
    s.failures.forEach(function (f) {
      var why = [f.error].concat(f.broken).filter(function (w) { return w; }).join(', ');
      var row = el('tr', {'data-seed': String(f.seed)});
      row.append(el('td', {}, String(f.seed)), el('td', {}, why));
      var cell = el('td');
      cell.appendChild(el('code', {}, f.replay));
      row.appendChild(cell);
      table.appendChild(row);
    });
    failures.appendChild(table);
  }

  // A figure absent from a measured session's row is zero there.
  var measured = s.rows.filter(function (r) { return r.figures; });
  // Totals first, then each kind's figures, the store calls and the screens.
  function group(name) {
    return name.indexOf('.') < 0 ? 0 : name.indexOf('calls.') === 0 ? 2 : name.indexOf('screens.') === 0 ? 3 : 1;
  }
  var names = Object.keys(s.distribution).sort(function (a, b) {
    return group(a) - group(b) || (a < b ? -1 : a > b ? 1 : 0);
  });
  var grid = document.getElementById('figures');
  names.forEach(function (name) {
    var values = measured.map(function (r) { return r.figures[name] || 0; });
    var scale = name === 'sessionMillis' ? 1000 : 1;
    var d = s.distribution[name];
    var lo = d.min, hi = d.max;
    // Whole-number bins for counts, up to 30 of them.
    var span = hi - lo + 1;
    var width = Math.max(1, Math.ceil(span / 30));
    var bins = Math.max(1, Math.ceil(span / width));
    var counts = new Array(bins).fill(0);
    values.forEach(function (v) { counts[Math.min(bins - 1, Math.floor((v - lo) / width))]++; });
    var most = Math.max.apply(null, counts);
    var box = el('div', {'class': 'figure', 'data-figure': name});
    box.appendChild(el('h3', {}, name === 'sessionMillis' ? 'session length (s)' : name));
    function shown(v) { return scale === 1 ? String(v) : (v / scale).toFixed(2); }
    box.appendChild(el('div', {'class': 'ranks'}, 'min ' + shown(d.min) + ' \u00b7 p5 ' + shown(d.p5) +
        ' \u00b7 p50 ' + shown(d.p50) + ' \u00b7 mean ' + (d.mean / scale).toFixed(2) +
        ' \u00b7 p95 ' + shown(d.p95) + ' \u00b7 max ' + shown(d.max)));
    var W = 280, H = 90, base = 74;
    var svg = el('svg:svg', {'width': '100%', 'viewBox': '0 0 ' + W + ' ' + H, 'class': 'histogram',
                             'data-bins': String(bins)});
    var bw = (W - 10) / bins;
    counts.forEach(function (c, i) {
      var h = most === 0 ? 0 : (c / most) * (base - 6);
      var from = lo + i * width, to = from + width - 1;
      var bar = el('svg:rect', {'x': (5 + i * bw).toFixed(1), 'y': (base - h).toFixed(1),
                                'width': Math.max(1, bw - 1).toFixed(1), 'height': h.toFixed(1),
                                'fill': '#4a90d9', 'data-count': String(c)});
      bar.appendChild(el('svg:title', {}, (from === to ? shown(from) : shown(from) + '..' + shown(to)) +
          ': ' + c + ' session' + (c === 1 ? '' : 's')));
      svg.appendChild(bar);
    });
    svg.appendChild(el('svg:line', {'x1': 5, 'x2': W - 5, 'y1': base, 'y2': base, 'stroke': '#999'}));
    svg.appendChild(el('svg:text', {'x': 5, 'y': base + 12}, shown(lo)));
    svg.appendChild(el('svg:text', {'x': W - 5, 'y': base + 12, 'text-anchor': 'end'}, shown(hi)));
    box.appendChild(svg);
    grid.appendChild(box);
  });
  document.body.setAttribute('data-figures', String(names.length));
  document.body.setAttribute('data-ready', 'yes');
})();
</script>
</body>
</html>
)";

}  // namespace

// The order of the parts is fixed. PageHead comes first and leaves its style element open, since
// kPage begins with bare CSS rules and only then closes the style and the head. The JSON must
// follow kPage directly, whose last characters open the sessions-data element. The title is
// written again as the h1 in kPage, so a new one has to be set in both places.
std::string SessionsPage(const nlohmann::ordered_json& document) {
    // An HTML parser ends a script element at the first closing script tag, even one inside a JSON
    // string such as an error text, so the JSON goes through ScriptSafe before it is embedded. The
    // result still has to be JSON with the same values, because the page hands it to JSON.parse as
    // it stands.
    return PageHead("store-sim sessions") + kPage + ScriptSafe(JsonText(document)) + kTail;
}

}  // namespace store::desktop::sim
