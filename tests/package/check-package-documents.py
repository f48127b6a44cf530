#!/usr/bin/env python3
"""The documents the Debian package installs beside the program: the manual page, the software
centres' entry (AppStream metainfo), the copyright file and the changelog. Each is read from the
package as dpkg would install it and held against what it describes: the program itself, the
launcher entry, the package's control fields and the licence of the source tree.

    check-package-documents.py DEB SOURCE_DIR
"""

import fnmatch
import gzip
import os
import re
import subprocess
import sys
import tempfile
import time
import unittest
import xml.etree.ElementTree as ET
from pathlib import Path

DEB = ""
SOURCE = Path()
XML_LANG = "{http://www.w3.org/XML/1998/namespace}lang"


def control(field):
    return subprocess.run(
        ["dpkg-deb", "-f", DEB, field], check=True, capture_output=True, text=True
    ).stdout.strip()


def words(text):
    """Text with its runs of white space made single spaces, as a reader sees it."""
    return " ".join(text.split())


def roff_text(source):
    """The words of a manual page's roff source, without requests, fonts or escapes."""
    lines = []
    for line in source.splitlines():
        if line.startswith((".TH", '.\\"')) or line in (".PP", ".TP", ".P", ".LP"):
            continue
        line = re.sub(r"^\.(BR|IR|RB|RI|BI|IB|SH|SS|B|I) ?", "", line)
        line = re.sub(r"\\f[BIRP]", "", line).replace("\\-", "-").replace("\\(em", "—")
        lines.append(line)
    return words(" ".join(lines))


def dep5_paragraphs(text):
    """The paragraphs of a machine-readable copyright file, as field dictionaries."""
    paragraphs = []
    for block in re.split(r"\n\s*\n", text.strip()):
        fields = {}
        name = None
        for line in block.splitlines():
            if line[:1] in (" ", "\t") and name:
                fields[name] += "\n" + line.strip()
            else:
                name, _, value = line.partition(":")
                fields[name] = value.strip()
        paragraphs.append(fields)
    return paragraphs


class InstalledDocuments(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory()
        cls.root = Path(cls.scratch.name) / "root"
        subprocess.run(["dpkg-deb", "-x", DEB, cls.root], check=True)
        cls.package = control("Package")
        cls.doc = cls.root / "usr/share/doc" / cls.package
        entries = sorted((cls.root / "usr/share/applications").glob("*.desktop"))
        assert len(entries) == 1, f"expected one launcher entry, found {entries}"
        cls.entry = entries[0]
        programs = [
            p for d in ("usr/games", "usr/bin") for p in (cls.root / d).glob("*") if p.is_file()
        ]
        assert len(programs) == 1, f"expected one program, found {programs}"
        cls.program = programs[0]

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    # The manual page

    def manual_page(self):
        page = self.root / "usr/share/man/man6" / f"{self.program.name}.6.gz"
        self.assertTrue(page.is_file(), f"no manual page at {page.relative_to(self.root)}")
        with gzip.open(page, "rt", encoding="utf-8") as f:
            return f.read()

    def test_manual_page_is_the_programs_in_section_6(self):
        source = self.manual_page()
        title = source.splitlines()[0].split()
        self.assertEqual(title[:3], [".TH", self.program.name.upper(), "6"])
        self.assertRegex(source, rf"\.SH NAME\n{self.program.name} \\- \S")
        synopsis = re.search(r"\.SH SYNOPSIS\n(.*?)\n\.SH", source, re.S).group(1)
        self.assertEqual(synopsis.strip(), f".B {self.program.name}", "the synopsis shows arguments")

    def test_manual_page_says_what_the_program_never_takes_or_writes(self):
        text = roff_text(self.manual_page())
        for claim in ("takes no options and no arguments", "never writes the file"):
            with self.subTest(claim=claim):
                self.assertIn(claim, text)

    def test_manual_page_names_the_folder_the_program_makes_for_its_settings(self):
        # The program makes its per-user folder at start-up, so the folder it makes is the one it
        # reads its settings file from, and the page must name that folder.
        pages = re.findall(r"^\.I (~/\S+\.xml)$", self.manual_page(), re.M)
        self.assertEqual(len(pages), 1, f"the page names these settings files: {pages}")
        documented = Path(pages[0][2:])

        with tempfile.TemporaryDirectory() as home:
            (Path(home) / ".config").mkdir()
            runtime = Path(home) / "runtime"
            runtime.mkdir(mode=0o700)
            env = {k: v for k, v in os.environ.items() if not k.startswith(("XDG_", "QT_"))}
            env.update(HOME=home, XDG_RUNTIME_DIR=str(runtime), QT_QPA_PLATFORM="offscreen")
            made = []
            with subprocess.Popen(
                [self.program], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE
            ) as app:
                try:
                    deadline = time.monotonic() + 60
                    while not made and app.poll() is None and time.monotonic() < deadline:
                        time.sleep(0.1)
                        made = [p for p in (Path(home) / ".config").iterdir() if p.is_dir()]
                finally:
                    app.kill()
                    _, errors = app.communicate()
            self.assertEqual(len(made), 1, f"folders made: {made}; output: {errors.decode()}")
            self.assertEqual(made[0].relative_to(home), documented.parent)

    # The software centres' entry

    def metainfo(self):
        files = sorted((self.root / "usr/share/metainfo").glob("*.metainfo.xml"))
        self.assertEqual(len(files), 1, f"metainfo files: {files}")
        return files[0], ET.parse(files[0]).getroot()

    def test_metainfo_is_tied_to_the_launcher_entry_and_the_program(self):
        path, component = self.metainfo()
        cid = component.findtext("id")
        self.assertEqual(component.get("type"), "desktop-application")
        self.assertRegex(cid, r"^[a-z][a-z0-9]*(\.[a-z][a-z0-9_]*){2,}$", "not a reverse-DNS id")
        self.assertEqual(path.name, f"{cid}.metainfo.xml")
        self.assertEqual(self.entry.name, f"{cid}.desktop")
        launchables = [(e.get("type"), e.text) for e in component.findall("launchable")]
        self.assertEqual(launchables, [("desktop-id", self.entry.name)])
        self.assertEqual(component.findtext("provides/binary"), self.program.name)

    def test_metainfo_carries_licence_and_content_rating(self):
        _, component = self.metainfo()
        self.assertEqual(component.findtext("project_license"), "MIT")
        rating = component.find("content_rating")
        self.assertIsNotNone(rating, "no content rating")
        self.assertRegex(rating.get("type", ""), r"^oars-")

    def test_metainfo_speaks_english_and_russian(self):
        _, component = self.metainfo()
        for tag in ("name", "summary", "description/p"):
            for lang in (None, "ru"):
                with self.subTest(tag=tag, lang=lang or "en"):
                    texts = [
                        words("".join(e.itertext()))
                        for e in component.findall(tag)
                        if e.get(XML_LANG) == lang
                    ]
                    self.assertTrue(texts and all(texts), f"no {tag} in {lang or 'en'}")
                    if lang == "ru" and tag != "name":
                        self.assertTrue(any(re.search("[а-яё]", t, re.I) for t in texts))

    # The copyright file and the changelog

    def test_copyright_is_machine_readable_and_holds_the_licence_of_the_tree(self):
        copyright = self.doc / "copyright"
        self.assertTrue(copyright.is_file() and not copyright.is_symlink(), "no copyright file")
        header, *paragraphs = dep5_paragraphs(copyright.read_text(encoding="utf-8"))
        self.assertEqual(
            header.get("Format"),
            "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/",
        )
        files = [p for p in paragraphs if "Files" in p]
        licences = {p["License"].split("\n")[0]: p["License"] for p in paragraphs if "Files" not in p}
        for p in files:
            with self.subTest(files=p["Files"]):
                self.assertTrue(p.get("Copyright"), "no copyright holder")
                self.assertIn(p.get("License"), licences, "a licence without its text")

        # The last paragraph whose patterns match a file governs it; every file of the tree's
        # icon, the drawing and its renderings, must be covered by the tree's licence.
        licence_text = words((SOURCE / "LICENSE").read_text(encoding="utf-8"))
        icons = [p.relative_to(SOURCE).as_posix() for p in (SOURCE / "data/icons").rglob("*.*")]
        for name in ["CMakeLists.txt"] + icons:
            with self.subTest(file=name):
                governing = [
                    p for p in files if any(fnmatch.fnmatch(name, g) for g in p["Files"].split())
                ]
                self.assertTrue(governing, "not covered")
                text = licences[governing[-1]["License"]].split("\n", 1)[1]
                text = words(text.replace("\n.\n", "\n"))
                self.assertIn(text, licence_text, "not under the licence of the tree (LICENSE)")

    def test_changelog_is_compressed_and_its_latest_entry_is_this_version(self):
        changelog = self.doc / "changelog.gz"
        self.assertTrue(changelog.is_file(), "no changelog.gz")
        with gzip.open(changelog, "rt", encoding="utf-8") as f:
            text = f.read()
        first = text.splitlines()[0]
        self.assertRegex(first, r"^\S+ \(\S+\) [a-z-]+; urgency=[a-z]+$")
        self.assertEqual(first.split()[:2], [self.package, f"({control('Version')})"])
        self.assertRegex(text, r"\n -- .+ <[^>]+@[^>]+>  \w{3}, \d{1,2} \w{3} \d{4} [\d:]{8} [+-]\d{4}\n")


if __name__ == "__main__":
    DEB, SOURCE = sys.argv[1], Path(sys.argv[2])
    unittest.main(argv=sys.argv[:1], verbosity=2)
