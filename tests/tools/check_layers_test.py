#!/usr/bin/env python3
"""The layer check on small trees of its own: what the includes show (in every form the
preprocessor takes), what only the compiled objects show (a function declared in a lower folder and
defined in a higher one), and includes and symbols that go up between the libraries.
Usage: check_layers_test.py [C++ compiler, default c++]"""
import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "layers", "check_layers.py")
COMPILER = sys.argv[1] if len(sys.argv) > 1 else "c++"


def write(root, rel, text):
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def check(*args):
    run = subprocess.run([sys.executable, CHECKER, *args], capture_output=True, text=True)
    return run.returncode, run.stdout + run.stderr


class LinkLevel(unittest.TestCase):
    """model/low declares Answer; where it is defined decides whether the folders form a cycle."""

    def build(self, answer_in_high):
        root = self.enterContext(tempfile.TemporaryDirectory())
        objects = os.path.join(root, "objects")
        write(root, "model/low/Low.h", "int Answer();\nint Twice();\n")
        answer = "int Answer() { return 21; }\n"
        write(root, "model/low/Low.cpp",
              '#include "model/low/Low.h"\n' + ("" if answer_in_high else answer) + "int Twice() { return 2 * Answer(); }\n")
        write(root, "model/high/High.cpp",
              '#include "model/low/Low.h"\n' + (answer if answer_in_high else "") + "int Four() { return Twice() * 2; }\n")
        for rel in ("low/Low.cpp", "high/High.cpp"):
            out = os.path.join(objects, rel + ".o")
            os.makedirs(os.path.dirname(out), exist_ok=True)
            subprocess.run([COMPILER, "-c", "-I", root, os.path.join(root, "model", rel), "-o", out], check=True)
        return root, objects

    def test_a_function_defined_only_in_a_higher_folder_is_a_cycle(self):
        root, objects = self.build(answer_in_high=True)
        code, out = check("model", "--root", root)
        self.assertEqual(code, 0, out)  # the includes alone go one way
        code, out = check("model", "--root", root, "--objects", objects)
        self.assertEqual(code, 1, out)
        self.assertIn("cycle among: model/high, model/low", out)
        self.assertIn("model/low/Low.cpp.o uses Answer(), defined only in model/high/High.cpp.o", out)

    def test_a_function_defined_where_it_is_declared_passes(self):
        root, objects = self.build(answer_in_high=False)
        code, out = check("model", "--root", root, "--objects", objects)
        self.assertEqual(code, 0, out)
        self.assertIn("model/high -> low", out)

    def test_the_objects_of_every_target_of_the_library_count(self):
        # The library built as two targets: high's objects lie in a folder of their own.
        root, objects = self.build(answer_in_high=True)
        other = os.path.join(root, "other-objects")
        os.makedirs(os.path.join(other, "high"))
        os.rename(os.path.join(objects, "high", "High.cpp.o"), os.path.join(other, "high", "High.cpp.o"))
        code, out = check("model", "--root", root, "--objects", objects, "--objects", other)
        self.assertEqual(code, 1, out)
        self.assertIn("model/low/Low.cpp.o uses Answer(), defined only in model/high/High.cpp.o", out)

    def test_objects_of_sources_that_are_gone_are_left_out(self):
        root, objects = self.build(answer_in_high=True)
        os.remove(os.path.join(root, "model", "high", "High.cpp"))
        code, out = check("model", "--root", root, "--objects", objects)
        self.assertEqual(code, 0, out)

    def test_no_objects_fails(self):
        root = self.enterContext(tempfile.TemporaryDirectory())
        write(root, "model/low/Low.h", "int Answer();\n")
        code, out = check("model", "--root", root, "--objects", os.path.join(root, "nowhere"))
        self.assertNotEqual(code, 0, out)
        self.assertIn("build the library first", out)


class IncludeLevel(unittest.TestCase):
    """model/high includes model/low; every form of include back from low to high is a cycle."""

    def test_every_form_of_include_inside_a_library_counts(self):
        forms = [
            '"model/high/High.h"',
            "<model/high/High.h>",
            '"../high/High.h"',
            '"model/../model/high/High.h"',
            '/* up */ "model/high/High.h"',
        ]
        for directive in ("#include", "#include_next"):
            for form in forms:
                with self.subTest(include=f"{directive} {form}"):
                    root = self.enterContext(tempfile.TemporaryDirectory())
                    write(root, "model/high/High.h", '#include "model/low/Low.h"\n')
                    write(root, "model/low/Low.h", f"{directive} {form}\n")
                    code, out = check("model", "--root", root)
                    self.assertEqual(code, 1, out)
                    self.assertIn("cycle among: model/high, model/low", out)
                    self.assertIn("model/low/Low.h includes", out)

    def test_a_name_found_beside_the_including_file_counts(self):
        root = self.enterContext(tempfile.TemporaryDirectory())
        write(root, "model/low/Low.h", '#include "model/Top.h"\n')
        write(root, "model/Top.h", '#include "low/Low.h"\n')
        code, out = check("model", "--root", root)
        self.assertEqual(code, 1, out)
        self.assertIn("cycle among: model/(top), model/low", out)
        self.assertIn("model/Top.h includes low/Low.h (model/low/Low.h)", out)


class Libraries(unittest.TestCase):
    def test_includes_between_libraries(self):
        cases = [
            ("codegen/x.cpp", '#include "model/y.h"\n', True),
            ("app/x.cpp", '#include "zeps/y.h"\n', True),
            ("model/classmodel/x.cpp", '#include "app/y.h"\n', False),
            ("zeps/x.h", '  #  include "platform/y.h"\n', False),
            ("runner/x.cpp", '#include "platform/y.h"\n', False),
            ("platform/x.cpp", '#include "runner/y.h"\n', False),
            ("model/classmodel/x.cpp", "#include <app/y.h>\n", False),
            ("model/classmodel/x.cpp", '#include "../../app/y.h"\n', False),
            ("zeps/x.cpp", '#include "../model/y.h"\n', False),
            ("codegen/java/x.cpp", '#include "../../model/y.h"\n', True),
            ("codegen/java/x.cpp", '#include "../ClassPE.h"\n', True),
            ("app/x.cpp", "#include <wx/app.h>\n", True),
            ("model/x.cpp", "#include <string>\n", True),
            # A path that leaves its first folder again.
            ("model/classmodel/x.cpp", '#include "model/../app/y.h"\n', False),
            ("model/classmodel/x.cpp", "#include <model/../app/y.h>\n", False),
            ("codegen/x.cpp", '#include "app/../model/y.h"\n', True),
            # Comments inside the directive, also over several lines (reported where it starts).
            ("model/x.cpp", '#include /* the view */ "app/y.h"\n', False),
            ("model/x.cpp", "# /* the view */ include <app/y.h>\n", False),
            ("model/x.cpp", '#include /* over\n two lines */ "app/y.h"\n', False),
            ("model/x.cpp", '#include \\\n "app/y.h"\n', False),
            ("model/x.cpp", '#include_next <app/y.h>\n', False),
            ("model/x.cpp", '# include_next "app/y.h"\n', False),
            # What only looks like an include, and what hides one from a simpler reading.
            ("model/x.cpp", '// #include "app/y.h"\n', True),
            ("model/x.cpp", '/* #include "app/y.h"\n */\n', True),
            ("model/x.cpp", 'const char* s = "/*";\n#include "app/y.h"\n', False, 3),
            ("model/x.cpp", "int n = 1'000;\n#include \"app/y.h\"\n", False, 3),
            ("model/x.cpp", 'auto s = R"x(/* ")x";\n#include "app/y.h"\n', False, 3),
        ]
        for rel, text, passes, *line in cases:
            with self.subTest(rel=rel, text=text):
                root = self.enterContext(tempfile.TemporaryDirectory())
                write(root, rel, "// a file\n" + text)
                code, out = check("--libraries", "--root", root)
                self.assertEqual(code == 0, passes, out)
                if not passes:
                    self.assertIn(f"{rel}:{line[0] if line else 2} includes", out)


    def objects(self, answer_in):
        """model/Low.cpp uses Answer(), declared in model/Low.h and defined in answer_in."""
        root = self.enterContext(tempfile.TemporaryDirectory())
        write(root, "model/Low.h", "int Answer();\nint Twice();\n")
        write(root, "model/Low.cpp", '#include "model/Low.h"\nint Twice() { return 2 * Answer(); }\n')
        write(root, f"{answer_in}/Answer.cpp", "int Answer() { return 21; }\n")
        write(root, "codegen/High.cpp", '#include "model/Low.h"\nint Four() { return Twice() * 2; }\n')
        args = []
        for lib, rel in (("model", "Low.cpp"), (answer_in, "Answer.cpp"), ("codegen", "High.cpp")):
            out = os.path.join(root, "objects", lib, rel + ".o")
            os.makedirs(os.path.dirname(out), exist_ok=True)
            subprocess.run([COMPILER, "-c", "-I", root, os.path.join(root, lib, rel), "-o", out], check=True)
            if f"{lib}=" not in " ".join(args):
                args += ["--objects", f"{lib}={os.path.join(root, 'objects', lib)}"]
        return root, args

    def test_a_function_defined_only_in_a_higher_library_goes_up(self):
        root, args = self.objects("codegen")
        code, out = check("--libraries", "--root", root)
        self.assertEqual(code, 0, out)  # the includes alone go down
        code, out = check("--libraries", "--root", root, *args)
        self.assertEqual(code, 1, out)
        self.assertIn("model/Low.cpp.o uses Answer(), defined only in codegen/Answer.cpp.o", out)

    def test_functions_defined_at_their_level_or_below_pass(self):
        for answer_in in ("model", "zeps"):
            with self.subTest(answer_in=answer_in):
                root, args = self.objects(answer_in)
                code, out = check("--libraries", "--root", root, *args)
                self.assertEqual(code, 0, out)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
