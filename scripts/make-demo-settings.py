#!/usr/bin/env python3
"""Sets keys of a settings file (VADazuze.ini and the like) the way the client reads them.

    make-demo-settings.py FILE [-k SECTION KEY VALUE]... [-s SECTION KEY VALUE]...
    make-demo-settings.py FILE -g SECTION KEY

  -k  keep: write KEY only when the section has no such key (an operator's own value stays,
      an empty one too)
  -s  set: write KEY when it is missing or holds another value (every copy of it is changed)
  -g  get: print the value (exit 1 when the key is missing)

The file is read as the client's profile reader reads it: section and key names compare
without case ("[GENERAL]" is "[General]"), blanks around names and values do not count, lines
starting with ";" or "#" are comments, one pair of matching quotes around a value goes, a
section may appear more than once. Everything else in the file stays byte for byte: comments,
order, spelling of names, line breaks ("\\r\\n" when the file uses them). A new key goes at the
end of its section's first appearance, a new section at the end of the file. The file is only
written when something changed, through a temporary file beside it, keeping its mode; a new
file gets the mode the umask gives.
"""
import argparse
import os
import sys
import tempfile

BLANKS = " \t"


def decode(data):
    """The text and the encoding to write it back in: UTF-8, else byte for byte."""
    try:
        return data.decode("utf-8"), "utf-8"
    except UnicodeDecodeError:
        return data.decode("latin-1"), "latin-1"


def split_lines(text):
    """[(line, line break)], CR LF, a lone CR and a lone LF all ending a line."""
    lines, start, i, n = [], 0, 0, len(text)
    while i < n:
        c = text[i]
        if c in "\r\n":
            width = 2 if c == "\r" and i + 1 < n and text[i + 1] == "\n" else 1
            lines.append([text[start:i], text[i:i + width]])
            i += width
            start = i
        else:
            i += 1
    if start < n:
        lines.append([text[start:], ""])
    return lines


def fold(name):
    return name.strip(BLANKS).casefold()


def section_of(line):
    """The section a header line opens, or None."""
    s = line.strip(BLANKS)
    if s.startswith("[") and "]" in s:
        return s[1:s.index("]")]
    return None


def key_of(line):
    """(key, value) of a key line, or None for a comment, a blank, a header left open or another
    line."""
    s = line.lstrip(BLANKS)
    if not s or s[0] in ";#[" or "=" not in s:
        return None
    key, value = s.split("=", 1)
    key = key.strip(BLANKS)
    return (key, value.strip(BLANKS)) if key else None


def unquoted(value):
    if len(value) >= 2 and value[0] in "\"'" and value[-1] == value[0]:
        return value[1:-1]
    return value


class Profile:
    def __init__(self, path):
        self.path = path
        self.exists = os.path.exists(path)
        data = b""
        if self.exists:
            with open(path, "rb") as f:
                data = f.read()
        text, self.encoding = decode(data)
        self.lines = split_lines(text)
        self.eol = "\r\n" if any(eol == "\r\n" for _, eol in self.lines) else "\n"
        self.changed = False

    def _keys(self, section, key):
        """Indices of the lines that hold KEY inside SECTION (any of its appearances)."""
        want_section, want_key, current, found = fold(section), fold(key), None, []
        for i, (line, _) in enumerate(self.lines):
            name = section_of(line)
            if name is not None:
                current = fold(name)
                continue
            pair = key_of(line)
            if current == want_section and pair and fold(pair[0]) == want_key:
                found.append(i)
        return found

    def get(self, section, key):
        found = self._keys(section, key)
        return unquoted(key_of(self.lines[found[0]][0])[1]) if found else None

    def _insert(self, section, key, value):
        want, inside, last = fold(section), False, None
        for i, (line, _) in enumerate(self.lines):
            name = section_of(line)
            if name is not None:
                if inside:
                    break  # the end of the section's first appearance
                inside = fold(name) == want
                if inside:
                    last = i
            elif inside and line.strip(BLANKS):
                last = i
        entry = [key + "=" + value, self.eol]
        if last is None:
            if self.lines and not self.lines[-1][1]:
                self.lines[-1][1] = self.eol
            if self.lines and self.lines[-1][0].strip(BLANKS):
                self.lines.append(["", self.eol])
            self.lines += [["[" + section + "]", self.eol], entry]
        else:
            if not self.lines[last][1]:
                self.lines[last][1] = self.eol
            self.lines.insert(last + 1, entry)
        self.changed = True

    def keep(self, section, key, value):
        if not self._keys(section, key):
            self._insert(section, key, value)

    def set(self, section, key, value):
        found = self._keys(section, key)
        if not found:
            self._insert(section, key, value)
            return
        for i in found:
            line = self.lines[i][0]
            name, old = key_of(line)
            if unquoted(old) != value:
                indent = line[:len(line) - len(line.lstrip(BLANKS))]
                self.lines[i][0] = indent + name + "=" + value
                self.changed = True

    def save(self):
        if not self.changed:
            return
        data = "".join(line + eol for line, eol in self.lines).encode(self.encoding)
        folder = os.path.dirname(os.path.abspath(self.path))
        fd, tmp = tempfile.mkstemp(dir=folder, prefix=".settings.")
        try:
            with os.fdopen(fd, "wb") as f:
                f.write(data)
            if self.exists:
                os.chmod(tmp, os.stat(self.path).st_mode & 0o7777)
            else:
                umask = os.umask(0)
                os.umask(umask)
                os.chmod(tmp, 0o666 & ~umask)
            os.replace(tmp, self.path)
        except BaseException:
            os.unlink(tmp)
            raise


def checked(triple, what):
    section, key, value = triple
    for text in triple:
        if any(c in text for c in "\r\n\0"):
            sys.exit(f"{what}: a line break or NUL in {text!r}")
    if not fold(section) or "]" in section or not fold(key) or "=" in key or key.lstrip(BLANKS)[:1] in (";", "#", "["):
        sys.exit(f"{what}: not a usable section and key: [{section}] {key}")
    return section.strip(BLANKS), key.strip(BLANKS), value.strip(BLANKS)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("file")
    parser.add_argument("-k", dest="keeps", nargs=3, action="append", default=[],
                        metavar=("SECTION", "KEY", "VALUE"), help="write when missing")
    parser.add_argument("-s", dest="sets", nargs=3, action="append", default=[],
                        metavar=("SECTION", "KEY", "VALUE"), help="write when missing or different")
    parser.add_argument("-g", dest="get", nargs=2, metavar=("SECTION", "KEY"), help="print a value")
    args = parser.parse_args()

    profile = Profile(args.file)
    if args.get:
        if args.keeps or args.sets:
            parser.error("-g goes alone")
        value = profile.get(*args.get)
        if value is None:
            return 1
        print(value)
        return 0
    for triple in args.keeps:
        profile.keep(*checked(triple, "-k"))
    for triple in args.sets:
        profile.set(*checked(triple, "-s"))
    profile.save()
    return 0


if __name__ == "__main__":
    sys.exit(main())
