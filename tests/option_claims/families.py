"""Claims of the families options."""

from option_claims import Case, chain, edge, find, graph, node  # noqa: F401

CASES = []
