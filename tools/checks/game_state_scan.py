#!/usr/bin/env python3
"""Refuses mutable static state in the game's sources that is not declared as a class-wide field.

The game's state has one owner: class-wide fields are declared with GAME_CLASS_WIDE (their default
is registered for the one reset a fresh engine runs), the rest of the run state lives in GameState
(the engine's per-engine context). Anything else that outlives a call (a mutable static member, a
static or thread_local variable, a variable at namespace scope) must say on its line, or the one
above, why it belongs to the process rather than to one game: `// process-wide: why`.

usage: game_state_scan.py DIR...          exit 0 when clean, 1 (listing each place) otherwise
       game_state_scan.py --expect FILE   exit 0 when it refuses exactly FILE's lines marked
                                          `// refused` (the scan's own check)
"""
import os
import re
import sys

MARK = "process-wide:"
KEYWORDS = ("namespace", "class", "struct", "union", "enum")
NOT_VARIABLES = re.compile(
    r"^(using|typedef|template|extern|friend|return|static_assert|namespace|class|struct|union|enum|"
    r"public|private|protected|case|default|goto|break|continue|delete|new|throw|co_\w+|[A-Z_]+\()\b")


def strip(text):
    """The text with comments and literals blanked (newlines kept), and each line's comments."""
    out, comments, i, n = [], {}, 0, len(text)
    line = 1
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            comments.setdefault(line, []).append(text[i:j])
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            chunk = text[i:j]
            out.append(re.sub(r"[^\n]", " ", chunk))
            line += chunk.count("\n")
            i = j
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            out.append(c + " " * (j - i - 1) + c)
            i = j + 1
        elif text.startswith('R"', i):
            d = text[i + 2:text.find("(", i)]
            j = text.find(")" + d + '"', i) + len(d) + 2
            chunk = text[i:j]
            out.append(re.sub(r"[^\n]", " ", chunk))
            line += chunk.count("\n")
            i = j
        else:
            if c == "\n":
                line += 1
            out.append(c)
            i += 1
    return "".join(out), comments


def is_mutable_variable(stmt, scope):
    """True when the statement (its text before the `;`) declares a mutable variable that lives
    past a call, in a scope that is 'namespace', 'class' or 'block' (a function body)."""
    s = " ".join(stmt.split())
    if not s or NOT_VARIABLES.match(s):
        return False
    head = re.split(r"=|\{", s, maxsplit=1)[0].strip()  # the declarator, without its initializer
    if "(" in head or "operator" in head:
        return False  # a function, a call, a macro
    if scope != "namespace" and not re.search(r"\b(static|thread_local)\b", head):
        return False  # a local variable, or a member of each object
    words = re.sub(r"\b(static|inline|thread_local|mutable|volatile|constinit)\b", " ", head).split()
    if len(words) < 2 or not re.match(r"^[A-Za-z_]\w*(\[[^\]]*\])?$", words[-1]):
        return False  # not a declaration of a named variable
    typ = " ".join(words[:-1])
    if re.match(r"^(const|constexpr)\b", typ) or re.search(r"\bconst\s*[*&]*$", typ):
        return False  # a constant (`const T`, `T const`, `T* const`)
    return True


def scan(path):
    text = open(path, encoding="utf-8").read()
    code, comments = strip(text)
    found = []
    scopes = ["namespace"]
    stmt, start_line, line = [], 1, 1
    brace_init = 0  # depth of braces inside an initializer
    for c in code:
        if c == "\n":
            line += 1
            stmt.append(" ")
            continue
        if not "".join(stmt).strip():
            start_line = line
        if brace_init:
            stmt.append(c)
            brace_init += (c == "{") - (c == "}")
            continue
        if c == "{":
            s = "".join(stmt)
            tail = " ".join(s.split())
            if re.search(r"(=|\b\w+)\s*$", tail) and not re.search(r"\)\s*(const|noexcept|override|final|->.*)?\s*$", tail) \
                    and not re.match(r"^(namespace|class|struct|union|enum)\b", tail) and not re.search(
                        r"\b(namespace|class|struct|union|enum)\b[^;]*$", tail) and tail and not tail.endswith(("else", "do", "try")) \
                    and scopes[-1] != "block":
                brace_init = 1  # an initializer: `int x{3};` or `= {...}`
                stmt.append(c)
                continue
            kind = "block"
            m = re.search(r"\b(namespace|class|struct|union|enum)\b", tail)
            if m and "(" not in tail[m.start():]:
                kind = "namespace" if m.group(1) == "namespace" else ("enum" if m.group(1) == "enum" else "class")
            if tail.startswith('extern "C"') or tail == "extern":
                kind = "namespace"
            scopes.append(kind)
            stmt = []
        elif c == "}":
            if len(scopes) > 1:
                scopes.pop()
            stmt = []
        elif c == ";":
            s = "".join(stmt)
            scope = scopes[-1]
            if scope != "enum" and is_mutable_variable(s, scope):
                lines = range(start_line - 1, line + 1)  # its lines, or a comment just above
                if not any(MARK in cm for ln in lines for cm in comments.get(ln, [])):
                    found.append((start_line, " ".join(s.split())))
            stmt = []
        elif c == ":" and scopes[-1] == "class" and re.match(r"^\s*(public|private|protected)\s*$", "".join(stmt)):
            stmt = []
        else:
            stmt.append(c)
    return found


def main(dirs):
    bad = 0
    for root in dirs:
        for d, _, files in sorted(os.walk(root)):
            for f in sorted(files):
                if not f.endswith((".h", ".cpp")):
                    continue
                p = os.path.join(d, f)
                for ln, decl in scan(p):
                    print(f"{p}:{ln}: mutable state outside the game's owner: {decl}\n"
                          f"  declare it with GAME_CLASS_WIDE (game/common/ClassWide.h), keep it in GameState,"
                          f" or say why it is the process's: // {MARK} ...")
                    bad += 1
    if bad:
        print(f"{bad} unregistered mutable static(s)")
        return 1
    print("every mutable static in " + ", ".join(dirs) + " is registered")
    return 0


def expect(path):
    marked = {i + 1 for i, l in enumerate(open(path, encoding="utf-8")) if "// refused" in l}
    found = {ln for ln, _ in scan(path)}
    for ln in sorted(marked - found):
        print(f"{path}:{ln}: not refused")
    for ln in sorted(found - marked):
        print(f"{path}:{ln}: refused, but allowed")
    print(f"{len(marked & found)} of {len(marked)} planted fields refused, {len(found - marked)} refused wrongly")
    return 0 if marked == found else 1


if __name__ == "__main__":
    if sys.argv[1:2] == ["--expect"]:
        sys.exit(expect(sys.argv[2]))
    sys.exit(main(sys.argv[1:] or ["game"]))
