#!/usr/bin/env python3
"""check_page_modules.py <make_page.py> [<node>]: the page's scripts are modules that make_page.py
joins into one page: the course's own in an order where each comes after what it imports, and
small modules of a made-up page joined so that each sees what it imports and keeps its own names
(run in Node.js, where given), while a module that says what the joined page would read otherwise
(an import of a name not exported, modules importing each other in a circle, an exported variable,
another form of import or export, markup that would end its script element) is refused, naming
the module."""
import importlib.util
import json
import os
import subprocess
import sys
import tempfile

# Made-up pages: their modules (name -> text), and what make_page.py must say of them: None where
# they join, else a few words of its error.
CASES = [
    ("joined, each with its own names", {
        "main.js": 'import { twice, NAME } from "./b.js";\nimport { say } from "./a.js";\n'
                   'const own = "main";\nsay(`${NAME} ${twice(21)} ${own}`);\n',
        "a.js": 'const own = "a";\nexport function say(text) { console.log(`${text} ${own}`); }\n',
        "b.js": 'import {\n  say\n} from "./a.js";\nconst own = "b";\n'
                'export const NAME = own;\nexport function twice(n) { return 2 * n; }\nsay("b ran");\n',
    }, None),
    ("a name that is not exported", {
        "main.js": 'import { missing } from "./a.js";\nmissing();\n',
        "a.js": "export function there() {}\n",
    }, "main.js imports missing from a.js, which does not export it"),
    ("modules in a circle", {
        "main.js": 'import { a } from "./a.js";\na();\n',
        "a.js": 'import { b } from "./b.js";\nexport function a() { b(); }\n',
        "b.js": 'import { a } from "./a.js";\nexport function b() { a(); }\n',
    }, "in a circle: main.js -> a.js -> b.js -> a.js"),
    ("an exported variable", {
        "main.js": 'import { count } from "./a.js";\nconsole.log(count);\n',
        "a.js": "export let count = 0;\n",
    }, "a.js exports a variable"),
    ("an import renamed", {
        "main.js": 'import { a as b } from "./a.js";\nb();\n',
        "a.js": "export function a() {}\n",
    }, "main.js imports a as b: the page's modules import names as they are"),
    ("an export that is no definition", {
        "main.js": 'import { a } from "./a.js";\na();\n',
        "a.js": "function a() {}\nexport { a };\n",
    }, 'a.js says "export { a };"'),
    ("markup that ends its script", {
        "main.js": 'console.log("</script>");\n',
    }, "main.js holds </script"),
]


def load(path):
    spec = importlib.util.spec_from_file_location("make_page", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit("usage: check_page_modules.py <make_page.py> [<node>]")
    make_page = load(sys.argv[1])
    node = sys.argv[2] if len(sys.argv) == 3 else None
    wrong = []
    # The course's own page: every module after those it imports.
    order = [module.name for module in make_page.modules()]
    for module in make_page.modules():
        late = [other for other in module.imports if order.index(other) > order.index(module.name)]
        if late:
            wrong.append(f"the page runs {module.name} before {', '.join(late)}, which it imports")
    if order[-1] != make_page.ENTRY:
        wrong.append(f"the page's last script is {order[-1]}, not {make_page.ENTRY}, which starts it")
    for why, files, error in CASES:
        with tempfile.TemporaryDirectory() as folder:
            for name, text in files.items():
                with open(os.path.join(folder, name), "w", encoding="utf-8") as file:
                    file.write(text)
            try:
                scripts = make_page.page_scripts("main.js", folder)
            except ValueError as refused:
                if error is None or error not in str(refused):
                    wrong.append(f"{why}: make_page.py said {str(refused)!r}"
                                 + (f", not {error!r}" if error else ", where the modules join"))
                continue
            if error is not None:
                wrong.append(f"{why}: make_page.py joined the modules, where it should say {error!r}")
                continue
            if node:
                # The scripts one after another, as the page runs them, each a script of its own
                # (in one context, as a page's scripts share one).
                program = ("const vm = require('vm'); const context = vm.createContext({ console });\n"
                           "for (const text of JSON.parse(process.argv[1])) vm.runInContext(text, context);\n")
                texts = [text[len("<script>"):-len("</script>")] for text in scripts]
                run = subprocess.run([node, "-e", program, json.dumps(texts)], capture_output=True,
                                     text=True, check=False)
                if run.returncode != 0 or run.stdout != "b ran a\nb 42 main a\n":
                    wrong.append(f"{why}: the joined scripts printed {run.stdout!r} {run.stderr.strip()!r}, "
                                 "not 'b ran a' and 'b 42 main a'")
    if wrong:
        sys.exit("check_page_modules.py: " + "; ".join(wrong))
    print(f"the page's {len(order)} modules run each after what it imports; {len(CASES)} made-up pages "
          "joined or refused as they should be")


if __name__ == "__main__":
    main()
