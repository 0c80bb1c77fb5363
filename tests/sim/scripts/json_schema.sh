#!/usr/bin/env bash
# Every JSON document the simulator writes matches its schema (desktop/sim/store-sim.schema.json):
# each shipped scenario's run, the default run, a breaking run and a --sessions document; and
# the check refuses a document that breaks the schema, so that it cannot pass on anything.
#   json_schema.sh STORE_SIM SCHEMA SCENARIO...
set -euo pipefail
sim=$1
schema=$2
shift 2
# Debian's jsonschema module (python3-jsonschema) belongs to Debian's python3, which another
# python3 first on the PATH may not see.
python=""
for candidate in python3 /usr/bin/python3; do
    if command -v "$candidate" >/dev/null && "$candidate" -c 'import jsonschema' 2>/dev/null; then
        python=$candidate
        break
    fi
done
if [ -z "$python" ]; then
    echo "python3's jsonschema module is missing: scripts/deps.sh installs python3-jsonschema" >&2
    exit 1
fi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

n=0
for scenario in "$@"; do
    n=$((n + 1))
    # A breaking scenario exits 1; its document is still wanted.
    "$sim" --quiet --json "$dir/run-$n.json" "$scenario" >/dev/null || [ $? -eq 1 ]
done
"$sim" --quiet --json "$dir/default.json" >/dev/null
"$sim" --sessions 3 --jobs 2 --json "$dir/sessions.json" >/dev/null

"$python" - "$schema" "$dir"/*.json <<'PY'
import copy, json, sys
import jsonschema

schema = json.load(open(sys.argv[1]))
jsonschema.Draft202012Validator.check_schema(schema)
validator = jsonschema.Draft202012Validator(schema)
failed = False
for path in sys.argv[2:]:
    document = json.load(open(path))
    errors = list(validator.iter_errors(document))
    if errors:
        # Name the faults of the form the document has, not only that it fits neither.
        form = 'sessionsDocument' if 'sessions' in document else 'runsDocument'
        narrowed = {k: v for k, v in schema.items() if k != 'oneOf'}
        narrowed['$ref'] = '#/$defs/' + form
        branch = jsonschema.Draft202012Validator(narrowed)
        errors = sorted(branch.iter_errors(document), key=lambda e: list(e.absolute_path)) or errors
    for error in errors[:5]:
        where = '/'.join(str(p) for p in error.absolute_path)
        print(f'{path.rsplit("/", 1)[-1]}: at /{where}: {error.message[:300]}', file=sys.stderr)
    failed = failed or bool(errors)

# Documents the schema must refuse: a missing figure, a wrong type, an unknown field.
run = json.load(open(sys.argv[2]))
broken = []
d = copy.deepcopy(run); del d['runs'][0]['summary']['adsShown']; broken.append(('no adsShown', d))
d = copy.deepcopy(run); d['runs'][0]['summary']['rewards'] = 1.5; broken.append(('a fractional count', d))
d = copy.deepcopy(run); d['runs'][0]['ads'].append(dict(kind='video', bridge='X#1', requested=0, ready=None,
    shown=None, ended=None, outcome='open', clicked=False)); broken.append(('an unknown ad kind', d))
d = copy.deepcopy(run); d['runs'][0]['surprise'] = 1; broken.append(('an unknown field', d))
d = copy.deepcopy(run); d['format'] = 'store-sim/1'; broken.append(('another format', d))
d = copy.deepcopy(run); d['runs'][0]['summary']['kinds']['video'] = d['runs'][0]['summary']['kinds']['banner']
broken.append(('an unknown kind among the figures', d))
d = copy.deepcopy(run); d['runs'][0]['summary']['kinds']['banner']['shown'] = 2.5
broken.append(('a fractional count of a kind', d))
sessions = json.load(open(next(p for p in sys.argv[2:] if p.endswith('/sessions.json'))))
d = copy.deepcopy(sessions); d['sessions']['rows'][0]['figures']['shown'] = 11.5
broken.append(('a fractional session figure', d))
d = copy.deepcopy(sessions); d['sessions']['distribution']['bogus'] = d['sessions']['distribution']['shown']
broken.append(('a figure of no known name', d))
d = copy.deepcopy(sessions); del d['sessions']['distribution']['shown']['p5']
broken.append(('a distribution without p5', d))
for name, document in broken:
    if validator.is_valid(document):
        print(f'the schema accepts a document with {name}', file=sys.stderr)
        failed = True
sys.exit(1 if failed else 0)
PY
