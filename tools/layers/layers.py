#!/usr/bin/env python3
"""The layer checks: a file includes, a library calls and a program links
only its own layer and those below (tools/layers/layers.txt), except the
uses listed in the exceptions files beside it.

  layers.py includes <source dir> <build dir> <exceptions> [--list]
  layers.py calls    <source dir> <build dir> <exceptions> [--list]
  layers.py links    <source dir> <build dir> <exceptions> [--list] [--show prog...]

An include is past the rule when it names a layer above its file's, a file
in another library's private src/ folder, or another library's file by a
path up and across instead of from a root. A call is a name a library leaves
undefined that only a library of a higher layer defines. A link is a library
of a higher layer in a program's link line (the test kit's libraries go
anywhere).

Each prints its count of uses past the rule (and, with --list, every one in
the exceptions file's form) and fails on one the file doesn't list, or on an
entry of the file no longer needed (so the file only shrinks as the tree is
put right)."""

import fnmatch
import json
import os
import re
import shlex
import subprocess
import sys
from collections import defaultdict

HERE = os.path.dirname(os.path.abspath(__file__))


class Layers:
    """Folders to layers, from layers.txt."""

    def __init__(self, path):
        self.rank = {}
        self.folders = []  # (folder, layer), longest first
        self.test_kit = set()
        self.test_code = []
        self.lib_parents = []
        lines = []
        with open(path) as f:
            for n, line in enumerate(f, 1):
                words = line.split('#', 1)[0].split()
                if not words:
                    continue
                if line[0].isspace() and lines:  # a continued line
                    lines[-1][1].extend(words)
                else:
                    lines.append((n, words))
        for n, words in lines:
            if words[0] == 'layer' and len(words) >= 3:
                self.rank[words[1]] = len(self.rank)
                for d in words[2:]:
                    self.folders.append((d.rstrip('/'), words[1]))
            elif words[0] == 'testkit':
                self.test_kit.update(d.rstrip('/') for d in words[1:])
            elif words[0] == 'libraries':
                self.lib_parents.extend(d.rstrip('/') for d in words[1:])
            elif words[0] == 'testcode':
                self.test_code.extend(words[1:])
            else:
                sys.exit(f'{path}:{n}: not a layer line: {" ".join(words)}')
        self.folders.sort(key=lambda e: -len(e[0]))

    def of(self, rel):
        """The layer of a file or folder given from the checkout, or None."""
        for d, layer in self.folders:
            if rel == d or rel.startswith(d + '/'):
                return layer
        return None

    def library(self, rel):
        """The folder of the library a file belongs to: its layer's folder,
        or the child of one that holds a library each."""
        for d in sorted(self.lib_parents, key=len, reverse=True):
            if rel.startswith(d + '/'):
                return d + '/' + rel[len(d) + 1:].split('/', 1)[0]
        for d, _ in self.folders:
            if rel == d or rel.startswith(d + '/'):
                return d
        return None

    def in_kit(self, rel):
        return any(rel == d or rel.startswith(d + '/') for d in self.test_kit)

    def is_test_code(self, rel):
        return any(fnmatch.fnmatch('/' + rel, '*' + p if p.startswith('*') else '/' + p)
                   for p in self.test_code)

    def above(self, a, b):
        """Whether layer a sits above layer b."""
        return self.rank[a] > self.rank[b]


def read_exceptions(path, fields):
    """The exceptions file's entries: <fields> words, then why (required)."""
    entries = {}
    with open(path) as f:
        for n, line in enumerate(f, 1):
            text = line.rstrip('\n')
            if not text.strip() or text.lstrip().startswith('#'):
                continue
            words = text.split(None, fields)
            if len(words) <= fields:
                sys.exit(f'{path}:{n}: an entry is {fields} names and why: {text}')
            # The last name may be a list: a,b,c
            for last in words[fields - 1].split(','):
                key = tuple(words[:fields - 1]) + (last,)
                if key in entries:
                    sys.exit(f'{path}:{n}: listed twice: {" ".join(key)}')
                entries[key] = n
    return entries


def judge(kind, found, exceptions_path, fields, listing, describe):
    """Fails on a use not listed, and on a listed one no longer there."""
    allowed = read_exceptions(exceptions_path, fields)
    keys = sorted(found)
    new = [k for k in keys if k not in allowed]
    gone = sorted((n, k) for k, n in allowed.items() if k not in found)
    if listing:
        for k in keys:
            print(' '.join(k), '  ', describe(k))
    print(f'{kind}: {len(keys)} past the rule, {len(keys) - len(new)} of them listed in '
          f'{os.path.relpath(exceptions_path)}')
    for k in new:
        print(f'error: {describe(k)}: {" ".join(k)} is not an allowed exception')
    for n, k in gone:
        print(f'error: {exceptions_path}:{n}: {" ".join(k)} is no longer used: take the line out')
    if new:
        print(f'{kind}: {len(new)} new use(s) past the layers: move the code to its layer, '
              f'or list it, with why, in {exceptions_path}')
    return 1 if new or gone else 0


# --- includes --------------------------------------------------------------

SOURCE_SUFFIXES = ('.c', '.cc', '.cpp', '.h', '.hpp', '.inc', '.inl')
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
SCANNED = ('port', 'engines', 'tools')


def include_dirs(command, directory):
    args = shlex.split(command)
    dirs = []
    i = 0
    while i < len(args):
        a = args[i]
        for flag in ('-iquote', '-isystem', '-I'):
            if a == flag and i + 1 < len(args):
                dirs.append(args[i + 1])
                i += 1
                break
            if a.startswith(flag) and len(a) > len(flag):
                dirs.append(a[len(flag):])
                break
        i += 1
    return [os.path.normpath(os.path.join(directory, d)) for d in dirs]


def compile_flags(src, build):
    """Each compiled file's include directories; a test program's units take
    those of the batch that includes them."""
    flags = {}
    db_path = os.path.join(build, 'compile_commands.json')
    if not os.path.exists(db_path):
        sys.exit(f'no {db_path}: the include check reads the compile commands CMake writes')
    with open(db_path) as f:
        db = json.load(f)
    for e in db:
        cmd = e.get('command') or shlex.join(e['arguments'])
        path = os.path.normpath(os.path.join(e['directory'], e['file']))
        dirs = include_dirs(cmd, e['directory'])
        flags[path] = dirs
        if os.path.basename(path).startswith('batch_') and os.path.exists(path):
            with open(path) as b:
                for line in b:
                    m = INCLUDE.match(line)
                    if m:
                        flags[os.path.normpath(os.path.join(os.path.dirname(path), m.group(2)))] = dirs
    return flags


def private_owner(rel):
    """The folder whose private src/ holds a file (None for a public one)."""
    parts = rel.split('/')
    for i in range(len(parts) - 1, 0, -1):
        if parts[i] == 'src' and i < len(parts) - 1:
            return '/'.join(parts[:i])
    return None


def check_includes(src, build, layers, exceptions, listing):
    flags = compile_flags(src, build)
    # A header takes the directories its folder's sources compile with.
    by_folder = defaultdict(list)
    for path, dirs in flags.items():
        by_folder[os.path.dirname(path)].append(dirs)
    every = []
    for dirs_list in flags.values():
        for d in dirs_list:
            if d not in every:
                every.append(d)
    found = {}
    unresolved = 0
    for top in SCANNED:
        for root, dnames, fnames in os.walk(os.path.join(src, top)):
            dnames[:] = sorted(d for d in dnames if not d.startswith('.'))
            for name in sorted(fnames):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(root, name)
                rel = os.path.relpath(path, src)
                layer = layers.of(rel)
                if layer is None:
                    continue
                dirs = flags.get(path)
                if dirs is None:
                    near = by_folder.get(root) or by_folder.get(os.path.dirname(root))
                    dirs = near[0] if near else every
                with open(path, errors='replace') as f:
                    lines = f.readlines()
                for n, line in enumerate(lines, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    spelled = m.group(2)
                    # A header goes wherever it's included from: any root
                    # a program compiles with may find it.
                    tries = ([root] if m.group(1) == '"' else []) + dirs + every
                    target = None
                    for d in tries:
                        cand = os.path.normpath(os.path.join(d, spelled))
                        if os.path.isfile(cand):
                            target = cand
                            break
                    if target is None:
                        continue  # a system header (or one the build makes)
                    trel = os.path.relpath(target, src)
                    if trel.startswith('..') or trel.startswith('build'):
                        continue
                    tlayer = layers.of(trel)
                    if tlayer is None:
                        unresolved += 1
                        continue
                    why = None
                    if layers.in_kit(trel) and (layers.is_test_code(rel) or layers.in_kit(rel)):
                        pass
                    elif layers.above(tlayer, layer):
                        why = f'{layer} includes {tlayer}'
                    owner = private_owner(trel)
                    if owner and not (rel + '/').startswith(owner + '/'):
                        why = (why + ', ' if why else '') + f'reaches into {owner}/src'
                    # Another library's file is named from its root.
                    if '..' in spelled.split('/') and layers.library(trel) != layers.library(rel):
                        why = (why + ', ' if why else '') + 'not through its root'
                    if why:
                        found.setdefault((rel, trel), (n, why))
    by_kind = defaultdict(int)
    for (rel, trel), (n, why) in found.items():
        test = layers.is_test_code(rel)
        by_kind[('test' if test else 'production', 'src' in why and 'reaches' in why,
                 'includes' in why)] += 1
    prod = sum(v for k, v in by_kind.items() if k[0] == 'production')
    reach = sum(v for k, v in by_kind.items() if k[0] == 'production' and k[1])
    up = sum(v for k, v in by_kind.items() if k[0] == 'production' and k[2])
    print(f'includes: production files {prod} (upward {up}, into a private src/ {reach}); '
          f'test files {sum(by_kind.values()) - prod} (upward '
          f'{sum(v for k, v in by_kind.items() if k[0] == "test" and k[2])}, into a private src/ '
          f'{sum(v for k, v in by_kind.items() if k[0] == "test" and k[1])})')
    return judge('includes', found, exceptions, 2, listing,
                 lambda k: f'{k[0]}:{found[k][0]}: {found[k][1]}' if k in found else '')


# --- the build's libraries and programs ---------------------------------

def ninja_builds(build):
    """The link statements of build.ninja: (rule, outputs, inputs, variables)."""
    out = []
    path = os.path.join(build, 'build.ninja')
    if not os.path.exists(path):
        sys.exit(f'no {path}: the call and link checks read a Ninja build')
    with open(path) as f:
        text = f.read().replace('$\n', '')
    cur = None
    for line in text.split('\n'):
        if line.startswith('build '):
            head = line[6:]
            # outputs ':' rule inputs; '$ ' and '$:' escape
            parts = re.split(r'(?<!\$):', head, maxsplit=1)
            outs = [o.replace('$ ', ' ').replace('$:', ':') for o in re.split(r'(?<!\$) ', parts[0].strip()) if o and o != '|']
            rest = re.split(r'(?<!\$) ', parts[1].strip())
            rule = rest[0]
            ins = []
            for r in rest[1:]:
                if r in ('|', '||'):
                    if r == '||':
                        break
                    continue
                ins.append(r.replace('$ ', ' ').replace('$:', ':'))
            cur = {'rule': rule, 'outs': outs, 'ins': ins, 'vars': {}}
            out.append(cur)
        elif line.startswith('  ') and cur is not None and '=' in line:
            k, v = line.strip().split('=', 1)
            cur['vars'][k.strip()] = v.strip()
        elif not line.startswith('  '):
            cur = None
    return out


def libraries(build, layers):
    """Each static library the build makes: target name -> (path, layer)."""
    libs = {}
    for b in ninja_builds(build):
        if not b['rule'].startswith(('CXX_STATIC_LIBRARY_LINKER', 'C_STATIC_LIBRARY_LINKER')):
            continue
        path = b['outs'][0]
        m = re.match(r'(?:C|CXX)_STATIC_LIBRARY_LINKER__(.+)_[A-Za-z]+$', b['rule'])
        name = m.group(1) if m else os.path.basename(path)
        objs = [i for i in b['ins'] if i.endswith('.o')]
        # The library's folder: that of its first object's source.
        folder = os.path.dirname(path)
        layer = layers.of(folder)
        kit = False
        if objs:
            m = re.match(r'(.*)/CMakeFiles/[^/]+\.dir/(.*)\.o$', objs[0])
            if m:
                srcrel = os.path.normpath(os.path.join(m.group(1), m.group(2).replace('__/', '../')))
                kit = layers.in_kit(srcrel)
                layer = layers.of(srcrel) or layer
        libs[name] = (os.path.join(build, path), layer, kit or layers.in_kit(folder))
    return libs


def programs(build, layers):
    """Each program: name -> (folder, layer, [library targets linked])."""
    libs = libraries(build, layers)
    by_path = {os.path.normpath(p): n for n, (p, _, _) in libs.items()}
    progs = {}
    for b in ninja_builds(build):
        if not b['rule'].startswith(('CXX_EXECUTABLE_LINKER', 'C_EXECUTABLE_LINKER')):
            continue
        path = b['outs'][0]
        folder = os.path.dirname(path)
        linked = []
        for word in shlex.split(b['vars'].get('LINK_LIBRARIES', '')) + b['ins']:
            for piece in word.split(','):  # -Wl,--start-group,...
                p = os.path.normpath(os.path.join(build, piece))
                if p in by_path and by_path[p] not in linked:
                    linked.append(by_path[p])
        words = shlex.split(b['vars'].get('LINK_LIBRARIES', ''))
        outside = {w for w in words if w.startswith('-l') or w.endswith(('.so', '.a'))}
        progs[os.path.basename(path)] = (folder, layers.of(folder), linked, outside)
    return progs, libs


# --- calls -------------------------------------------------------------

def symbols(paths):
    """Each static library's (strongly defined, undefined) global names, read
    by one nm over them all."""
    out = subprocess.run(['nm', '-g', '-A'] + paths, capture_output=True, text=True, check=True).stdout
    defined = defaultdict(set)
    undefined = defaultdict(set)
    for line in out.split('\n'):
        # <library>:<member>:[value] <type> <name> (paths hold no ':')
        parts = line.split(':', 2)
        if len(parts) < 3:
            continue
        lib = parts[0]
        w = parts[2].split()
        if len(w) == 3 and w[1] in 'TDBRGSC':
            defined[lib].add(w[2])
        elif len(w) == 2 and w[0] == 'U':
            undefined[lib].add(w[1])
    return {p: (defined[p], undefined[p] - defined[p]) for p in paths}


def demangle(names):
    if not names:
        return {}
    out = subprocess.run(['c++filt'], input='\n'.join(names), capture_output=True, text=True, check=True).stdout
    return dict(zip(names, out.split('\n')))


def check_calls(src, build, layers, exceptions, listing):
    libs = libraries(build, layers)
    table = {}
    defines = defaultdict(list)
    missing = sorted(n for n, e in libs.items() if e[1] is not None and not os.path.exists(e[0]))
    if missing:
        print(f'calls: not built: {" ".join(missing)}: build every library before the check')
        return 1
    present = {n: e for n, e in libs.items() if e[1] is not None}
    syms = symbols(sorted(e[0] for e in present.values()))
    for name, (path, layer, _) in sorted(present.items()):
        d, u = syms[path]
        table[name] = (layer, u)
        for s in d:
            defines[s].append(name)
    found = {}
    for name, (layer, undef) in table.items():
        for s in undef:
            at = defines.get(s, [])
            # A name some library of this layer or below defines resolves
            # there (each program's link resolves it once).
            if not at or any(not layers.above(table[o][0], layer) for o in at):
                continue
            for o in at:
                found[(name, o, s)] = f'{name} ({layer}) calls into {o} ({table[o][0]})'
    names = demangle(sorted({k[2] for k in found}))
    pairs = defaultdict(int)
    for (a, b, s) in found:
        pairs[(a, table[a][0], b, table[b][0])] += 1
    for (a, la, b, lb), n in sorted(pairs.items()):
        print(f'calls: {a} ({la}) -> {b} ({lb}): {n}')
    by = defaultdict(set)
    for (a, b, s) in found:
        by[(table[a][0], table[b][0])].add(s)
    for (la, lb), ss in sorted(by.items()):
        print(f'calls: {la} -> {lb}: {len(ss)} names')
    print(f'calls: {len({k[2] for k in found})} names resolve in a layer above their caller')
    return judge('calls', found, exceptions, 3, listing,
                 lambda k: f'{found.get(k, "")}: {names.get(k[2], k[2])}')


# --- link sets ---------------------------------------------------------

def check_links(src, build, layers, exceptions, listing, show):
    progs, libs = programs(build, layers)
    # A fuzz target linked alone (qzfuzzlink_<lib>_<input>) is a check on
    # its row, never run: it may link only what its library's replay
    # program links, and is judged as that program.
    strays = []
    for prog in sorted(p for p in progs if p.startswith('qzfuzzlink_')):
        replay = 'fuzz_replay_' + prog[len('qzfuzzlink_'):].split('_', 1)[0]
        extra = sorted(set(progs[prog][2]) - set(progs[replay][2])) if replay in progs else ['(no ' + replay + ')']
        if extra:
            strays.append(f'error: {prog} links what {replay} does not: {" ".join(extra)}')
        del progs[prog]
    for line in strays:
        print(line)
    found = {}
    over = set()
    for prog, (folder, layer, linked, _) in sorted(progs.items()):
        if layer is None:
            continue
        for lib in linked:
            if libs[lib][2]:
                continue
            ll = libs[lib][1]
            if ll is None or not layers.above(ll, layer):
                continue
            found[(prog, lib)] = f'{prog} ({layer}, {folder}) links {lib} ({ll})'
            over.add(prog)
    for p in show:
        if p not in progs:
            print(f'links: no program {p}')
            continue
        folder, layer, linked, outside = progs[p]
        print(f'links: {p} ({layer}) links {len(linked)}: {" ".join(linked)}')
    for what, pat in (('the window (the launcher window, the bridges)', r'^qz(launcherui|bridge)$'),
                      ('ImGui', r'imgui'), ('ENet', r'enet')):
        n = sum(1 for _, _, linked, outside in progs.values()
                if any(re.search(pat, x) for x in list(linked) + sorted(outside)))
        print(f'links: {n} of {len(progs)} programs link {what}')
    print(f'links: {len(over)} of {len(progs)} programs link a library above their layer '
          f'({len(found)} links)')
    return judge('links', found, exceptions, 2, listing, lambda k: found.get(k, '')) or (1 if strays else 0)


def main(argv):
    if len(argv) < 5 or argv[1] not in ('includes', 'calls', 'links'):
        sys.exit(__doc__)
    kind, src, build, exceptions = argv[1], os.path.abspath(argv[2]), os.path.abspath(argv[3]), argv[4]
    rest = argv[5:]
    listing = '--list' in rest
    show = rest[rest.index('--show') + 1:] if '--show' in rest else []
    layers = Layers(os.path.join(HERE, 'layers.txt'))
    if not os.path.exists(exceptions):
        sys.exit(f'no exceptions file {exceptions}')
    if kind == 'includes':
        return check_includes(src, build, layers, exceptions, listing)
    if kind == 'calls':
        return check_calls(src, build, layers, exceptions, listing)
    return check_links(src, build, layers, exceptions, listing, show)


if __name__ == '__main__':
    sys.exit(main(sys.argv))
