#!/usr/bin/env python3
"""Makes the user guide's readable forms from its Markdown source:

  render_guide.py --cmark CMARK_GFM SOURCE.md [--html OUT.html] [--text OUT.txt] [--crlf]

cmark-gfm (with its table extension) parses the source; the HTML page is its
HTML inside a page of our own, the text is set here from its XML tree:
headings underlined, paragraphs wrapped, lists with bullets, code indented,
tables set as columns, and no Markdown markup left. The text is UTF-8 with a
byte order mark, so that Notepad of any Windows version reads it as UTF-8.
--crlf ends the lines of both with CR LF, as Windows programs expect."""
import argparse
import html
import subprocess
import sys
import textwrap
import xml.etree.ElementTree as ET

WIDTH = 76
NS = "{http://commonmark.org/xml/1.0}"
# Stands for a blank inside inline code while a paragraph is wrapped, so
# that a path such as C:\Program Files\orvexport stays on one line.
KEEP_BLANK = "\x00"

PAGE = """<!DOCTYPE html>
<html lang="de">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>{title}</title>
<style>
body {{ font-family: "Segoe UI", "DejaVu Sans", Arial, sans-serif; line-height: 1.5;
       max-width: 46em; margin: 2em auto; padding: 0 1em; color: #222; background: #fff; }}
h1 {{ font-size: 1.8em; border-bottom: 2px solid #446; padding-bottom: .2em; }}
h2 {{ font-size: 1.35em; margin-top: 1.8em; border-bottom: 1px solid #ccd; }}
h3 {{ font-size: 1.1em; margin-top: 1.4em; }}
code {{ font-family: Consolas, "DejaVu Sans Mono", monospace; font-size: .92em;
       background: #f2f2f5; padding: 0 .2em; border-radius: 3px; }}
pre {{ background: #f2f2f5; border: 1px solid #dde; border-radius: 4px; padding: .6em .8em;
      overflow-x: auto; line-height: 1.35; }}
pre code {{ background: none; padding: 0; }}
:not(pre) > code {{ white-space: nowrap; }}
table {{ border-collapse: collapse; margin: 1em 0; }}
th, td {{ border: 1px solid #bbc; padding: .3em .6em; text-align: left; vertical-align: top; }}
th {{ background: #eceef4; }}
</style>
</head>
<body>
{body}</body>
</html>
"""


def tag(element):
    return element.tag[len(NS):] if element.tag.startswith(NS) else element.tag


def inline_text(element):
    """The text of inline content, without markup."""
    kind = tag(element)
    if kind == "text":
        return element.text or ""
    if kind == "code":
        return (element.text or "").replace(" ", KEEP_BLANK)
    if kind == "softbreak":
        return " "
    if kind == "linebreak":
        return "\n"
    if kind == "html_inline":
        return ""
    inner = "".join(inline_text(child) for child in element)
    if kind == "link":
        destination = element.get("destination", "")
        if destination and destination not in (inner, "mailto:" + inner):
            return f"{inner} ({destination})"
    return inner


def wrap(text, indent, first=None, width=WIDTH):
    first = indent if first is None else first
    lines = []
    for number, piece in enumerate(text.split("\n")):
        filled = textwrap.fill(" ".join(piece.split()), width=width, initial_indent=first if number == 0 else indent,
                               subsequent_indent=indent, break_long_words=False, break_on_hyphens=False)
        lines.extend(filled.split("\n"))
    return [line.replace(KEEP_BLANK, " ") for line in lines]


def table_lines(table, indent):
    rows = []
    for row in table:
        rows.append([" ".join(inline_text_of(cell).split()) for cell in row])
    columns = max(len(row) for row in rows)
    rows = [row + [""] * (columns - len(row)) for row in rows]
    gap = "  "
    natural = [max(len(row[i].replace(KEEP_BLANK, " ")) for row in rows) for i in range(columns)]
    least = [max([len(word) for row in rows for word in row[i].split()] + [1]) for i in range(columns)]
    widths = list(natural)
    room = WIDTH - len(indent) - len(gap) * (columns - 1)
    while sum(widths) > room:
        wide = max(range(columns), key=lambda i: widths[i] - least[i])
        if widths[wide] <= least[wide]:
            break
        widths[wide] -= 1
    wrapped = any(natural[i] > widths[i] for i in range(columns))
    lines = []
    for number, row in enumerate(rows):
        cells = [wrap(row[i], "", width=widths[i]) or [""] for i in range(columns)]
        for depth in range(max(len(cell) for cell in cells)):
            parts = [(cell[depth] if depth < len(cell) else "").ljust(widths[i]) for i, cell in enumerate(cells)]
            lines.append((indent + gap.join(parts)).rstrip())
        if number == 0:
            lines.append(indent + gap.join("-" * w for w in widths))
        elif wrapped and number < len(rows) - 1:
            lines.append("")
    return lines


def inline_text_of(container):
    return "".join(inline_text(child) for child in container)


def block_lines(element, indent=""):
    """The lines of one block, without the blank line that follows it."""
    kind = tag(element)
    if kind == "heading":
        text = " ".join(inline_text_of(element).replace(KEEP_BLANK, " ").split())
        level = int(element.get("level"))
        if level == 1:
            return [text, "=" * len(text)]
        if level == 2:
            return [text, "-" * len(text)]
        return [text + ":"]
    if kind == "paragraph":
        return wrap(inline_text_of(element), indent)
    if kind == "code_block":
        code = (element.text or "").rstrip("\n")
        return [(indent + "    " + line).rstrip() for line in code.split("\n")]
    if kind == "list":
        lines = []
        ordered = element.get("type") == "ordered"
        number = int(element.get("start", "1"))
        tight = element.get("tight") == "true"
        for item in element:
            mark = f"{number}. " if ordered else "\u2022 "
            number += 1
            inner = indent + " " * len(mark)
            item_lines = []
            for index, block in enumerate(item):
                if index and not tight:
                    item_lines.append("")
                elif index and tag(block) == "code_block":
                    item_lines.append("")
                item_lines.extend(block_lines(block, inner))
            if item_lines:
                item_lines[0] = indent + mark + item_lines[0][len(inner):]
            if lines and not tight:
                lines.append("")
            lines.extend(item_lines)
        return lines
    if kind == "block_quote":
        lines = []
        for block in element:
            if lines:
                lines.append("")
            lines.extend(block_lines(block, indent + "    "))
        return lines
    if kind == "table":
        return table_lines(element, indent)
    if kind == "thematic_break":
        return [indent + "-" * (WIDTH - len(indent))]
    if kind == "html_block":
        return []
    raise SystemExit(f"render_guide.py: no text form for the block {kind}")


def plain_text(tree):
    lines = []
    for block in tree:
        if lines:
            lines.append("")
            if tag(block) == "heading" and block.get("level") == "2":
                lines.append("")
        lines.extend(block_lines(block))
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cmark", required=True)
    parser.add_argument("--html")
    parser.add_argument("--text")
    parser.add_argument("--crlf", action="store_true")
    parser.add_argument("source")
    arguments = parser.parse_args()

    def cmark(form):
        return subprocess.run([arguments.cmark, "--extension", "table", "--to", form, arguments.source],
                              check=True, capture_output=True, text=True, encoding="utf-8").stdout

    def write(path, text, prefix=b""):
        if arguments.crlf:
            text = text.replace("\r\n", "\n").replace("\n", "\r\n")
        with open(path, "wb") as out:
            out.write(prefix + text.encode("utf-8"))

    tree = ET.fromstring(cmark("xml"))
    if arguments.html:
        heading = next((block for block in tree if tag(block) == "heading"), None)
        title = " ".join(inline_text_of(heading).replace(KEEP_BLANK, " ").split()) if heading is not None else ""
        write(arguments.html, PAGE.format(title=html.escape(title), body=cmark("html")))
    if arguments.text:
        write(arguments.text, plain_text(tree), prefix="\ufeff".encode("utf-8"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
