# SPDX-License-Identifier: GPL-3.0-or-later
"""Changing projects from a script: checked steps, refusals that change nothing, undo and redo,
warnings and errors, threads."""
import concurrent.futures
import os
import pathlib
import subprocess
import sys
import warnings

import pytest

import vantrel
from conftest import EXAMPLES, ROOT, random_project, read_csv, run_cli

COASTAL = ROOT / "examples" / "coastal-town.pathway"
DELTA = ROOT / "examples" / "river-delta-timebased.pathway"


def first_action_and_pathway(p):
    elements = p.elements[1:]
    action = next(e for e in elements if e.kind == "action")
    pathway = next(e for e in elements if e.kind != "action")
    return action, pathway


def test_accepted_edits_are_one_step_each_and_undo_restores_the_file():
    p = vantrel.load(COASTAL)
    before = p.to_bytes()
    action, pathway = first_action_and_pathway(p)
    p.set_element(action.id, caption="Raised dikes", tipping_point=1.25, lead_time=12,
                  color="#0072b2", initial_costs=3.5e6)
    pathway.kind = "sequence" if pathway.kind == "combine" else "combine"
    pathway.transfer_costs = 7
    assert (action.caption, action.tipping_point, action.lead_time, action.color) == \
        ("Raised dikes", 1.25, 12, "#0072b2")
    assert p.modified and p.to_bytes() != before
    assert p.undo() and p.undo() and p.undo()
    assert p.to_bytes() == before and not p.modified
    assert not p.undo()
    assert p.redo() and action.caption == "Raised dikes"


def test_typed_numbers_are_kept_exactly():
    p = vantrel.load(COASTAL)
    action, _ = first_action_and_pathway(p)
    for value in (0.1, 1 / 3, 123456.789, -2.5e-7, 12345678901234):
        action.tipping_point = value
        assert action.tipping_point == value
        assert vantrel.from_bytes(p.to_bytes()).element(action.id).tipping_point == \
            float(f"{value:.15g}")


REFUSALS = [
    # (what is set, on which element, the message's words)
    ("tipping_point", float("nan"), "action", "nan"),
    ("tipping_point", float("inf"), "action", "inf"),
    ("lead_time", 201, "action", "A lead time is a whole number of years from 0 to 200."),
    ("lead_time", -1, "action", "A lead time is a whole number of years from 0 to 200."),
    ("lead_time", 2.5, "action", "A lead time is a whole number of years from 0 to 200."),
    ("recurrent_costs", 5.0, "pathway", "takes it from its parts"),
    ("color", "#ff0000", "pathway", "colour of its second action"),
    ("transfer_costs", 5.0, "action", "belongs to pathway elements"),
    ("tipping_years", [2050], "action", "no tipping-time column 0 in a condition-based project"),
    ("color", "reddish", "action", "\"reddish\" is not a colour"),
    ("kind", "parallel", "pathway", "kind is \"combine\" or \"sequence\""),
    ("row", -3.5, "action", "row"),
    ("caption", "Dikes\x01", "action", "cannot keep"),
    ("shift_x", 10 ** 8, "action", "a shift lies within"),
    ("lead_time", 10 ** 30, "action", "A lead time is a whole number of years from 0 to 200."),
]


@pytest.mark.parametrize("field,value,which,words", REFUSALS,
                         ids=[f"{r[0]}={r[1]!r}" for r in REFUSALS])
def test_a_refused_edit_raises_with_the_message_and_changes_nothing(field, value, which, words):
    p = vantrel.load(COASTAL)
    before = p.to_bytes()
    action, pathway = first_action_and_pathway(p)
    element = action if which == "action" else pathway
    with pytest.raises(ValueError, match=None) as refused:
        # Several fields in one call: the good first one must not stay either.
        p.set_element(element.id, co_benefits=123.0, **{field: value})
    assert words in str(refused.value)
    assert p.to_bytes() == before and not p.modified and not p.undo()


def test_wrong_types_and_unknown_fields_raise_type_error():
    p = vantrel.load(COASTAL)
    action, _ = first_action_and_pathway(p)
    for fields in ({"tipping_point": "1.5"}, {"lead_time": True}, {"caption": 3},
                   {"height": 2}, {"dimmed": 1}):
        with pytest.raises(TypeError):
            p.set_element(action.id, **fields)
    with pytest.raises(AttributeError):
        action.predecessor = 3


def test_refused_structural_edits_change_nothing():
    p = vantrel.load(COASTAL)
    before = p.to_bytes()
    current = p.elements[0].id
    action, pathway = first_action_and_pathway(p)
    followed = next(e for e in p.elements[1:]
                    if any(o.predecessor == e.id or o.second == e.id for o in p.elements))
    cases = [
        (lambda: p.remove_element(current), "current situation cannot be deleted"),
        (lambda: p.remove_element(followed.id), "follow or continue it"),
        (lambda: p.add_pathway(action.id, action.id), "two different elements"),
        (lambda: p.add_pathway(current, action.id), "neither of them the current situation"),
        (lambda: p.add_action("X", lead_time=500), "lead time"),
        (lambda: p.add_action("X", tipping_point=float("nan")), "nan"),
        (lambda: p.add_action("X", tipping_point=-1e6), "tips no earlier than what it follows"),
        (lambda: p.add_action("X\x00"), "cannot keep"),
        (lambda: p.add_scenario("Too long", {p.begin_year: 0, p.end_year + 5: 1.0}),
         "lies outside the timeframe"),
        (lambda: p.add_time_column("Another"), "Only a time-based project"),
    ]
    for action_call, words in cases:
        with pytest.raises(ValueError) as refused:
            action_call()
        assert words in str(refused.value)
        assert p.to_bytes() == before
    with pytest.raises(KeyError, match="There is no element with ID 999"):
        p.element(999)
    with pytest.raises(TypeError):
        p.element(True)
    assert p.elements[1] != None and p.elements[1] == p.element(p.elements[1].id)  # noqa: E711


def test_time_based_projects_take_years_per_column():
    p = vantrel.load(DELTA)
    before = p.to_bytes()
    element = p.elements[1]
    columns = len(p.time_columns)
    for bad in ([10 ** 12] * columns, {0: float("inf")}):
        with pytest.raises(ValueError):
            element.tipping_years = bad
    with pytest.raises(TypeError):
        element.tipping_years = 2050
    with pytest.raises(ValueError, match="add_time_column"):
        p.add_scenario("More", {p.begin_year: 0})
    assert p.to_bytes() == before
    element.tipping_years = (2040 + k for k in range(columns))
    assert element.tipping_years == [2040 + k for k in range(columns)]
    p.set_element(element.id, tipping_years={columns - 1: 2077.5})
    assert element.tipping_years[-1] == 2078


def test_added_elements_come_back_after_undo_and_redo():
    p = vantrel.new("condition", begin_year=2020)
    p.add_scenario("Rising", [(2100, 80), (2020, 0)], color="#d55e00")
    a = p.add_action("Dikes", tipping_point=30)
    b = p.add_action("Pumps", tipping_point=50)
    c = p.add_pathway(a, b, kind="sequence")
    assert p.element(c).caption == "Dikes + Pumps" and p.element(c).tipping_point == 50
    assert p.element(a).color == "#e69f00" and p.element(b).color == "#56b4e9"
    after = p.to_bytes()
    assert p.undo() and len(p.elements) == 3
    assert p.redo() and p.to_bytes() == after
    assert [r["tipping_year"] for r in p.tipping_years()][1:] == [2050, 2070, 2070]
    p.remove_element(c)
    assert len(p.elements) == 3
    scenario = p.scenarios[0]
    assert (scenario.name, scenario.color, scenario.years[0], scenario.values[-1]) == \
        ("Rising", "#d55e00", 2020, 80)
    assert scenario.defined[:2] == [True, False]


def test_reading_warnings_become_python_warnings():
    text = COASTAL.read_bytes()
    damaged = text.replace(b"<tippingpointvalue>", b"<tippingpointvalue>x", 1)
    assert damaged != text
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        p = vantrel.from_bytes(damaged, "damaged.pathway")
    found = [w for w in caught if issubclass(w.category, vantrel.ReadWarning)]
    assert found and "damaged.pathway" in str(found[0].message)
    assert [str(w.message) for w in found] == p.warnings
    with warnings.catch_warnings():
        warnings.simplefilter("error", vantrel.ReadWarning)
        with pytest.raises(vantrel.ReadWarning):
            vantrel.from_bytes(damaged, "damaged.pathway")


def test_files_that_cannot_be_read_or_written_raise_file_error(tmp_path):
    with pytest.raises(vantrel.FileError, match="missing.pathway"):
        vantrel.load(tmp_path / "missing.pathway")
    with pytest.raises(OSError):
        vantrel.from_bytes(b"<not a project", "broken.pathway")
    target = tmp_path / "kept.pathway"
    target.write_bytes(b"old work")
    p = vantrel.load(COASTAL)
    os.chmod(tmp_path, 0o500)
    try:
        if os.access(tmp_path, os.W_OK):
            pytest.skip("running as a user who may write anywhere")
        with pytest.raises(vantrel.FileError):
            p.save(target)
    finally:
        os.chmod(tmp_path, 0o700)
    assert target.read_bytes() == b"old work"


def test_bad_drawing_requests_raise_before_writing(tmp_path):
    p = vantrel.load(COASTAL)
    for kwargs, error in [({"path": tmp_path / "map.gif"}, ValueError),
                          ({"path": tmp_path / "map.svg", "scale": 2}, ValueError),
                          ({"path": tmp_path / "map.png", "scale": 9}, ValueError),
                          ({"path": tmp_path / "map.png", "series": 1}, ValueError),
                          ({"path": tmp_path / "map.png", "highlight": 999}, KeyError),
                          ({"path": tmp_path / "map.svg", "tile": True}, ValueError),
                          ({"path": tmp_path / "map.html", "tile": True}, ValueError)]:
        with pytest.raises(error):
            p.render(**kwargs)
    assert not list(tmp_path.iterdir())
    with pytest.raises(IndexError):
        vantrel.load(DELTA).render(tmp_path / "map.png", series=5)
    with pytest.raises(IndexError):
        p.cost_data(p.elements[1].id, 99)


def test_new_projects_are_the_programs_new_projects(tmp_path):
    for args in (["condition", "--begin-year", "2025"], ["time"]):
        run_cli("new", args[0], tmp_path / "cli.pathway", *args[1:])
        p = vantrel.new(args[0], begin_year=2025 if len(args) > 1 else None)
        assert p.to_bytes() == (tmp_path / "cli.pathway").read_bytes()
        assert p.kind == args[0] and p.path is None
    for kwargs in ({"kind": "both"}, {"kind": "time", "begin_year": 2000},
                   {"kind": "condition", "begin_year": 10 ** 9}):
        with pytest.raises(ValueError):
            vantrel.new(**kwargs)


def sweep(project_file, element, values):
    p = vantrel.load(project_file)
    results = []
    for v in values:
        p.set_element(element, tipping_point=v)
        results.append(p.tipping_years())
        p.undo()
    return results


def test_threads_give_the_results_of_one_thread(tmp_path):
    files = []
    for seed in range(8):
        path = tmp_path / f"sweep-{seed}.pathway"
        random_project(100 + seed, "condition").save(path)
        files.append(path)
    jobs = [(f, vantrel.load(f).elements[1].id, [i * 2.5 for i in range(25)]) for f in files]
    sequential = [sweep(*job) for job in jobs]
    with concurrent.futures.ThreadPoolExecutor(max_workers=8) as pool:
        threaded = list(pool.map(lambda job: sweep(*job), jobs))
    assert threaded == sequential

    # One project shared by threads takes turns; drawing runs in threads too.
    shared = vantrel.load(COASTAL)
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        years = list(pool.map(lambda _: shared.tipping_years(), range(8)))
        list(pool.map(lambda i: shared.render(tmp_path / f"map-{i}.png"), range(4)))
    assert all(y == years[0] for y in years)
    pictures = {(tmp_path / f"map-{i}.png").read_bytes() for i in range(4)}
    assert len(pictures) == 1


def test_the_sweep_example_writes_what_the_command_line_computes(tmp_path):
    out = tmp_path / "sweep.csv"
    p = vantrel.load(COASTAL)
    action, _ = first_action_and_pathway(p)
    subprocess.run([sys.executable, str(ROOT / "python" / "examples" / "sweep_tipping_point.py"),
                    str(COASTAL), str(action.id), "0.2", "2.2", str(out)], check=True,
                   env=os.environ)
    rows = read_csv(out)
    assert rows[0] == ["tipping_point", "id", "caption", "column", "name", "tipping_year"]
    swept = sorted({r[0] for r in rows[1:]}, key=float)
    assert len(swept) == 100
    # The 40th value of the sweep, checked against the command line on a saved copy.
    value = swept[39]
    p.set_element(action.id, tipping_point=float(value))
    p.save(tmp_path / "copy.pathway")
    cli = read_csv(run_cli("tipping-years", tmp_path / "copy.pathway"), is_text=True)
    names = p.time_columns
    expected = [[value, line[0], line[1], str(k), n, line[2 + 2 * k]]
                for line in cli[1:] for k, n in enumerate(names)]
    assert [r for r in rows[1:] if r[0] == value] == expected


def test_every_public_name_is_documented():
    public = [vantrel.load, vantrel.new, vantrel.from_bytes, vantrel.Project, vantrel.Element,
              vantrel.Scenario, vantrel.FileError, vantrel.ReadWarning]
    public += [getattr(vantrel.Project, n) for n in dir(vantrel.Project) if not n.startswith("_")]
    for thing in public:
        assert (thing.__doc__ or "").strip(), thing
    assert "set_element" in vantrel.Project.__doc__ or "set_element" in vantrel.__doc__
