"""Every claim of docs/options.md that a reader could doubt, shown by a layout (the rows live in
tests/option_claims/, one module per option family)."""

import importlib
import json

import pytest

import morvik._native as native
from option_claims import geometry, lay_out, with_options

FAMILIES = ["core", "layered", "families"]
CASES = [case for family in FAMILIES for case in importlib.import_module(f"option_claims.{family}").CASES]


@pytest.mark.parametrize("case", CASES, ids=[f"{c.option.removeprefix('org.vedidiz.ruv.')}: {c.claim}"
                                             for c in CASES])
def test_option_claim(case):
    assert sum(x is not None for x in (case.check, case.error, case.same, case.differs)) == 1, case
    graph = with_options(case.graph, case.options)
    if case.error is not None:
        with pytest.raises(RuntimeError) as raised:
            native.ruv_layout_json(json.dumps(graph))
        assert case.error in str(raised.value)
        return
    laid_out = lay_out(graph)
    if case.check is not None:
        # A check asserts; one that hands back a value (a check factory left uncalled) asserts nothing.
        assert case.check(laid_out) is None, "the check returned a value instead of asserting"
        return
    other = lay_out(with_options(case.graph, case.same if case.same is not None else case.differs))
    if case.same is not None:
        assert geometry(laid_out) == geometry(other)
    else:
        assert geometry(laid_out) != geometry(other)
