#!/usr/bin/env bash
# Audits the browser build with Lighthouse (npm, tools/web/lighthouse/) in Debian's Chromium, as a phone on a
# throttled network (Lighthouse's mobile defaults), served by a plain static server. Prints the scores and the
# figures and writes them to build-web/lighthouse.md (docs/performance.md quotes them), the whole report to
# build-web/lighthouse.json. Not part of the suite: a run takes a minute or two.
#   bash tools/web/lighthouse.sh        (builds the site first when build-web/site/ is missing)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out="${PALLETTO_WEB_OUT:-$root/build-web}"

[ -f "$out/site/palletto.wasm" ] || bash "$root/tools/web/build.sh"
bash "$root/tools/install-packages.sh" "$root/tools/web/packages.txt"
(cd "$root/tools/web/lighthouse" && npm ci --no-audit --no-fund --silent)

log="$out/lighthouse-server.log"
: >"$log"
/usr/bin/python3 -u -m http.server 0 --bind 127.0.0.1 -d "$out/site" >"$log" 2>&1 &
server=$!
profile=$(mktemp -d)
trap 'kill "$server"; rm -rf "$profile"' EXIT
port=""
for _ in $(seq 50); do
  port=$(sed -n 's/.*127\.0\.0\.1 port \([0-9]*\).*/\1/p' "$log")
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || { echo "web server did not start" >&2; cat "$log" >&2; exit 1; }

CHROME_PATH=/usr/bin/chromium "$root/tools/web/lighthouse/node_modules/.bin/lighthouse" "http://127.0.0.1:$port/" \
  --quiet --output=json --output-path="$out/lighthouse.json" \
  --only-categories=performance,accessibility,best-practices,seo,pwa \
  --chrome-flags="--headless --no-sandbox --disable-gpu --disable-quic --no-first-run --disable-background-networking \
--disable-component-update --disable-sync --user-data-dir=$profile"

node - "$out/lighthouse.json" "$out/lighthouse.md" <<'JS'
const fs = require('node:fs');
const [reportFile, summaryFile] = process.argv.slice(2);
const report = JSON.parse(fs.readFileSync(reportFile, 'utf8'));
const audit = (id) => report.audits[id] || {};
const seconds = (id) => `${(audit(id).numericValue / 1000).toFixed(1)} s`;
const scores = Object.values(report.categories).map((c) => `${c.title} ${c.score === null ? 'n/a' : c.score.toFixed(2)}`);
const pwaFailing = report.categories.pwa
  ? report.categories.pwa.auditRefs.map((ref) => audit(ref.id)).filter((a) => a.score !== null && a.score < 1 &&
                                                                           a.scoreDisplayMode !== 'manual')
  : [];
const lines = [
  `Lighthouse ${report.lighthouseVersion} on ${report.fetchTime.slice(0, 10)}, ${report.environment.hostUserAgent.match(/Chrome\/[\d.]+/)[0]}, ` +
  `mobile (simulated slow 4G and a 4x slower processor), served by a plain static server.`, '',
  `Scores: ${scores.join(', ')}.`, '',
  `First contentful paint ${seconds('first-contentful-paint')}, largest contentful paint ` +
  `${seconds('largest-contentful-paint')}, time to interactive ${seconds('interactive')}, total blocking time ` +
  `${Math.round(audit('total-blocking-time').numericValue)} ms, speed index ${seconds('speed-index')}, ` +
  `total byte weight ${Math.round(audit('total-byte-weight').numericValue / 1024)} KiB.`, '',
  `Installable: ${audit('installable-manifest').score === 1 ? 'yes' : 'no'}; maskable icon: ` +
  `${audit('maskable-icon').score === 1 ? 'yes' : 'no'}` +
  (pwaFailing.length ? `; failing: ${pwaFailing.map((a) => a.title).join('; ')}` : '') + '.', ''];
const failing = ['performance', 'accessibility', 'best-practices', 'seo'].flatMap((id) => report.categories[id]
  ? report.categories[id].auditRefs.filter((ref) => ref.weight > 0).map((ref) => audit(ref.id))
      .filter((a) => a.score !== null && a.score < 0.9) : []);
if (failing.length) lines.push(`Audits below 0.9: ${failing.map((a) => `${a.title} (${a.score})`).join('; ')}.`, '');
fs.writeFileSync(summaryFile, lines.join('\n'));
console.log(lines.join('\n'));
JS
