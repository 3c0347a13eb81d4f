# SPDX-License-Identifier: GPL-3.0-or-later
"""Every result of the module equals what vantrel-cli gives for the same file."""
import pathlib

import pytest

import vantrel
from conftest import read_csv, run_cli


def test_load_and_save_give_the_files_bytes(project_files, tmp_path):
    for path in project_files:
        resaved = tmp_path / "cli.pathway"
        run_cli("resave", path, resaved)
        p = vantrel.load(path)
        assert p.to_bytes() == resaved.read_bytes(), path
        p.save(tmp_path / "module.pathway")
        assert (tmp_path / "module.pathway").read_bytes() == resaved.read_bytes(), path
        assert not p.modified and p.path == str(tmp_path / "module.pathway")


def test_tipping_and_start_years_equal_the_command_line(project_files):
    for path in project_files:
        table = read_csv(run_cli("tipping-years", path), is_text=True)
        p = vantrel.load(path)
        names = p.time_columns
        assert table[0][2:] == [f"{what} year ({n})" for n in names for what in ("Tipping", "Start")]
        tipping, start = p.tipping_years(), p.start_years()
        assert len(tipping) == len(start) == (len(table) - 1) * len(names)
        for i, line in enumerate(table[1:]):
            for k, name in enumerate(names):
                t, s = tipping[i * len(names) + k], start[i * len(names) + k]
                assert (t["id"], t["caption"], t["column"], t["name"]) == \
                    (int(line[0]), line[1], k, name)
                assert (str(t["tipping_year"]), str(s["start_year"])) == \
                    (line[2 + 2 * k], line[3 + 2 * k]), (path, line[0], name)


def two_decimals(value):
    return "" if value is None or value != value or abs(value) == float("inf") else f"{value:.2f}"


COST_COLUMNS = ["condition", "condition_delta", "initial", "transfer", "recurrent", "costs",
                "cum_costs", "pv_costs", "direct", "benefits", None, "benefits", "cum_benefits",
                "pv_benefits", "net", "cum_net", "pv_net"]


def test_cost_data_equals_the_command_line(project_files, tmp_path):
    for path in project_files:
        p = vantrel.load(path)
        elements = [e.id for e in p.elements][1:]
        for column in range(len(p.time_columns)):
            for element in elements[:: max(1, len(elements) // 4)]:
                out = tmp_path / "cost.csv"
                run_cli("cost-data", path, "--element", element, "--column", column, "--out", out)
                table = read_csv(out)[2:]
                rows = {r["year"]: r for r in p.cost_data(element, column)}
                for line in table:
                    row = rows.get(int(line[0]))
                    expected = [two_decimals(row[k]) if row and k else "" for k in COST_COLUMNS]
                    assert line[1:] == expected, (path, element, column, line[0])
                assert set(rows) <= {int(line[0]) for line in table}


def test_monitoring_plan_equals_the_command_line(project_files, tmp_path):
    for path in project_files:
        out = tmp_path / "plan.csv"
        run_cli("monitoring", path, "--out", out)
        table = read_csv(out)
        p = vantrel.load(path)
        plan = p.monitoring_plan()
        columns = len(p.time_columns)
        assert len(plan) == (len(table) - 1) * columns
        for i, line in enumerate(table[1:]):
            rows = plan[i * columns:(i + 1) * columns]
            first = rows[0] if rows else None
            if first is None:
                continue
            assert (str(first["id"]), first["caption"], first["signpost"], str(first["lead_time"])) \
                == (line[0], line[1], line[3], line[4])
            decide = [c for j, c in enumerate(table[0]) if c.startswith("Decide by")]
            for row, header in zip(rows, decide):
                cell = line[table[0].index(header)]
                text = ("not needed" if row["state"] == "not needed"
                        else f"{row['decide_by']}{' late' if row['state'] == 'late' else ''}")
                assert cell == text, (path, line[0], header)
            assert line[-1] == ("yes" if first["late"] else "no")


@pytest.mark.parametrize("ext", ["png", "svg", "pdf", "emf", "html"])
def test_drawings_equal_the_command_line(project_files, tmp_path, ext):
    for path in project_files[:4]:
        cli_out, module_out = tmp_path / f"cli.{ext}", tmp_path / f"module.{ext}"
        highlight = vantrel.load(path).elements[-1].id
        run_cli("render", path, "--out", cli_out, "--highlight", highlight)
        vantrel.load(path).render(module_out, highlight=highlight)
        assert module_out.read_bytes() == cli_out.read_bytes(), path


def test_a_map_beyond_a_pdf_page_in_tiles_equals_the_command_line(tmp_path):
    path = pathlib.Path(__file__).resolve().parents[2] / "examples" / "coastal-town.pathway"
    wide = tmp_path / "wide.pathway"
    text = path.read_text(encoding="utf-8")
    assert "<drawingareawidth>1000</drawingareawidth>" in text
    wide.write_text(text.replace("<drawingareawidth>1000</drawingareawidth>",
                                 "<drawingareawidth>24000</drawingareawidth>"), encoding="utf-8")
    run_cli("render", wide, "--out", tmp_path / "cli.pdf", "--tile")
    with pytest.warns(UserWarning, match="at its size on 2 pages"):
        vantrel.load(wide).render(tmp_path / "module.pdf", tile=True)
    with pytest.warns(UserWarning, match="% of its size"):
        vantrel.load(wide).render(tmp_path / "smaller.pdf")
    data = (tmp_path / "module.pdf").read_bytes()
    assert data == (tmp_path / "cli.pdf").read_bytes()
    assert data.count(b"/Type /Page /") == 2


def test_a_png_for_print_and_decision_points_equal_the_command_line(tmp_path):
    path = pathlib.Path(__file__).resolve().parents[2] / "examples" / "coastal-town.pathway"
    run_cli("render", path, "--out", tmp_path / "cli.png", "--scale", 2, "--monitoring")
    vantrel.load(path).render(tmp_path / "module.png", scale=2, monitoring=True)
    assert (tmp_path / "module.png").read_bytes() == (tmp_path / "cli.png").read_bytes()
