"""Claims of the core options."""

from option_claims import Case, chain, edge, find, graph, node  # noqa: F401

# The engine, layout-wide choices, the box algorithm and JSON output.
GENERAL = [
    Case("org.vedidiz.ruv.algorithm", "a name that matches no algorithm fails on a node with children",
         chain(2), {"algorithm": "noSuchAlgorithm"},
         error="Layout algorithm 'noSuchAlgorithm' not found"),
]

# Spacings, partitions, node and port labels, ports, node sizes, top-down sizing, self loops and
# edges.
SPACING_AND_PORTS = [
]

CASES = GENERAL + SPACING_AND_PORTS
