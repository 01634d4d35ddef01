#!/usr/bin/env python3
"""The options check: product code reads the program's options (QZPORT_*
values) only through base/options.h. It fails on a getenv (or
secure_getenv) of a QZPORT_ name, or of a name that is not written out (a
helper's parameter could hold one), anywhere but in the options reader
itself. Test code (layers.txt's testcode folders) is exempt.

  options.py <source dir>           checks the tree
  options.py --refuses              checks the check on a small tree of its own"""

import os
import re
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from layers import HERE, SCANNED, SOURCE_SUFFIXES, Layers  # noqa: E402

READER = 'port/base/options.cpp'
CALL = re.compile(r'\b(?:secure_)?getenv\s*\(\s*([^)]*)\)')
COMMENT = re.compile(r'//[^\n]*|/\*.*?\*/', re.S)
OTHER = re.compile(r'"(?!QZPORT_)[^"]*"$')  # a written-out name of someone else's


def offences(src, layers):
    found = []
    for top in SCANNED:
        for root, dnames, fnames in os.walk(os.path.join(src, top)):
            dnames[:] = sorted(d for d in dnames if not d.startswith('.'))
            for name in sorted(fnames):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(root, name)
                rel = os.path.relpath(path, src)
                if rel == READER or layers.is_test_code(rel):
                    continue
                with open(path, errors='replace') as f:
                    text = COMMENT.sub(lambda m: '\n' * m.group(0).count('\n'), f.read())
                for m in CALL.finditer(text):
                    if not OTHER.match(m.group(1).strip()):
                        found.append(f'{rel}:{text.count(chr(10), 0, m.start()) + 1}: getenv({m.group(1).strip()})')
    return found


def check(src):
    found = offences(src, Layers(os.path.join(HERE, 'layers.txt')))
    for line in found:
        print(f'{line}: read the option through base/options.h')
    print(f'{len(found)} options read past base/options.h')
    return 1 if found else 0


def refuses():
    files = {
        'port/host/a.cpp': 'f(getenv("QZPORT_A"));\nf(std::getenv(name));\n'
                           '// getenv("QZPORT_IN_A_COMMENT")\nf(getenv("HOME"));\n',
        'port/host/tests/a_test.cpp': 'f(getenv("QZPORT_A"));\n',
        READER: 'f(std::getenv(name));\n',
    }
    with tempfile.TemporaryDirectory() as d:
        for rel, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(d, rel)), exist_ok=True)
            with open(os.path.join(d, rel), 'w') as f:
                f.write(text)
        found = offences(d, Layers(os.path.join(HERE, 'layers.txt')))
    want = ['port/host/a.cpp:1: getenv("QZPORT_A")', 'port/host/a.cpp:2: getenv(name)']
    if found != want:
        print(f'the check found {found}, not {want}')
        return 1
    return 0


if __name__ == '__main__':
    if len(sys.argv) == 2 and sys.argv[1] == '--refuses':
        sys.exit(refuses())
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    sys.exit(check(os.path.abspath(sys.argv[1])))
