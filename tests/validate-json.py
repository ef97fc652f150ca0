#!/usr/bin/env python3
"""Validates every JSON line the tests recorded against the schema of modalcheck's JSON output.

    validate-json.py SCHEMA DIRECTORY

Each *.jsonl file of DIRECTORY holds lines that the tests saw modalcheck print. Every line must
be one object valid under SCHEMA, with its times written as plain decimals. Fails when a line is
not; ends with status 77 (skipped) when no line was recorded, as when only tests that print no
JSON ran: a check that saw nothing has checked nothing.
"""
import json
import pathlib
import re
import sys

import jsonschema

PLAIN_DECIMAL = re.compile(r'"(seconds|cpuSeconds)":(-?[0-9]+(\.[0-9]+)?)[,}]')


def main():
    schema = json.loads(pathlib.Path(sys.argv[1]).read_text())
    validator = jsonschema.Draft202012Validator(schema)
    nb_lines = 0
    faults = []
    for path in sorted(pathlib.Path(sys.argv[2]).glob("*.jsonl")):
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            nb_lines += 1
            where = f"{path.name}:{number}"
            try:
                instance = json.loads(line)
            except json.JSONDecodeError as error:
                faults.append(f"{where}: not JSON ({error}): {line[:200]}")
                continue
            for error in validator.iter_errors(instance):
                faults.append(f"{where}: {error.message} at {list(error.absolute_path)}")
            if len(PLAIN_DECIMAL.findall(line)) != 2:
                faults.append(f"{where}: seconds and cpuSeconds are not plain decimals: {line[:200]}")
    for fault in faults[:50]:
        print(fault)
    print(f"{nb_lines} JSON lines checked, {len(faults)} faults")
    if faults:
        return 1
    return 77 if nb_lines == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
