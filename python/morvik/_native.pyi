"""Type information for the native extension module morvik._native."""

from collections.abc import Sequence
from typing import Final, final

__all__: list[str]

__version__: Final[str]
BOND_PX: Final[float]
OFFSET_PX: Final[float]
STROKE_PX: Final[float]
SHADE_FRAC: Final[float]
HAS_RUV: Final[bool]
HAS_GEOM: Final[bool]
HAS_FONT: Final[bool]

_Point = tuple[float, float]
_Ring = list[tuple[float, float]]
_LabelTuple = tuple[str, float, float, float, float, str, float, str, str]

def multi_bond_offset(length: float) -> float:
    """Parallel spacing for double/triple strokes (RDKit `multipleBondOffset`)."""

def centered_displacements(order: float, off: float) -> list[float]:
    """Signed offsets of a centered multiple bond along the left normal."""

def depict_molecule(molecule_json: str) -> str:
    """Paint one molecule: `MoleculeIn` JSON → `Scene` JSON (MVP ABI)."""

def element_symbol(z: int) -> str:
    """Element symbol for atomic number (`0` → ``*``, `1` → ``H``, …)."""

def atomic_number(symbol: str) -> int | None:
    """Atomic number for an element symbol (case-insensitive)."""

def kabsch_2d(
    src: Sequence[tuple[float, float]],
    dst: Sequence[tuple[float, float]],
    allow_reflect: bool = True,
) -> tuple[float, float, float, float, float]:
    """Kabsch 2D: paired ``src`` → ``dst``. Returns ``(cos, sin, tx, ty, det)``."""

def rigid_align_coords(
    template: Sequence[tuple[int, float, float]],
    other: Sequence[tuple[int, float, float]],
    mapping: Sequence[tuple[int, int]],
) -> list[tuple[int, float, float]]:
    """Rigid-align ``other`` coords onto a template.

    ``template`` / ``other`` are ``(index, x, y)``. ``mapping`` is
    ``(other_index, template_index)``. Returns transformed ``(index, x, y)``."""

def plotdot_rings(z: float, levels: int = 4) -> list[tuple[float, float]]:
    """PlotDot rings for one normalized score `z`."""

def plotdot_disks(
    zs: Sequence[float], coords: Sequence[tuple[float, float]], levels: int = 4
) -> list[tuple[float, float, float, float]]:
    """PlotDot disks: list of `(radius_frac, color_z, x, y)`."""

def capsule_halo_path_d(
    x1: float, y1: float, x2: float, y2: float, ink_radius: float, grow: float
) -> str | None:
    """SVG path `d` for a capsule ink halo (bond shaft knockout)."""

def disk_halo_path_d(cx: float, cy: float, ink_radius: float, grow: float) -> str | None:
    """SVG path `d` for a disk ink halo."""

def ruv_layout_json(graph_json: str) -> str:
    """Lay out an RUV JSON graph; returns laid-out JSON (native gorsan)."""

def face_metrics(
    style: str = "regular",
) -> tuple[float, float, float, float, float, float, float]:
    """`(upem, ascent, descent, line_gap, cap_height, x_height, stem_em)`."""

def glyph_metrics(
    ch: str, style: str = "regular"
) -> tuple[float, tuple[float, float, float, float] | None]:
    """`(advance, ink_xmin, ink_ymin, ink_xmax, ink_ymax)` — ink may be None via NaN sentinel…  
    Returns `(advance, Option<(xmin,ymin,xmax,ymax)>)`."""

def outline_run_em(text: str, style: str = "regular") -> tuple[Shape | None, float]:
    """Outline plain text in font space; returns `(Shape|None, advance_em)`."""

def compile_text_shapes(
    text: str,
    x: float,
    y: float,
    font_size: float,
    anchor: str = "middle",
    style: str = "regular",
) -> Shape | None:
    """Compile plain text to SVG-space Shape."""

def place_backbone(
    atoms: Sequence[tuple[float, float, str | None]],
    bonds: Sequence[tuple[int, int]],
    font_size: float | None = None,
    weight: float | None = None,
) -> tuple[list[tuple[float, float, float, float]], list[_LabelTuple | None]]:
    """Returns `(bond_ends, labels)` where each bond end is `(x1,y1,x2,y2)` and
    each label is `None` or
    `(text, origin_x, y, atom_x, atom_y, side, clearance, path_d, raw)`
    with `side` in `{"east","west","north","south"}`."""

def split_atom_label(raw: str) -> tuple[str, str]:
    """Split label into `(center, traveling)` parts."""

def compose_atom_label(center: str, traveling: str, side: str) -> str:
    """Compose display string for a side (`"east"` / `"west"`)."""

def label_ink_shape(
    raw: str,
    origin_x: float,
    y: float,
    atom_x: float,
    atom_y: float,
    side: str,
    font_size: float | None = None,
) -> Shape | None:
    """Glyph ink shape for a placed chem label (halo occupancy)."""

@final
class Shape:
    """Multipolygon geometry (Shapely stand-in)."""

    @staticmethod
    def empty() -> Shape: ...
    @staticmethod
    def from_ring(ring: Sequence[tuple[float, float]]) -> Shape: ...
    @staticmethod
    def from_contours_evenodd(contours: Sequence[Sequence[tuple[float, float]]]) -> Shape: ...
    @staticmethod
    def disk(cx: float, cy: float, radius: float, quad_segs: int = 12) -> Shape: ...
    @staticmethod
    def capsule(x1: float, y1: float, x2: float, y2: float, radius: float) -> Shape: ...
    @staticmethod
    def polyline_buffer(pts: Sequence[tuple[float, float]], radius: float) -> Shape: ...
    @staticmethod
    def multipoint_buffer(pts: Sequence[tuple[float, float]], radius: float) -> Shape: ...
    @staticmethod
    def annular(cx: float, cy: float, r: float, stroke_width: float) -> Shape: ...
    @property
    def is_empty(self) -> bool: ...
    @property
    def area(self) -> float: ...
    @property
    def bounds(self) -> tuple[float, float, float, float] | None: ...
    @property
    def centroid(self) -> _Point | None: ...
    @property
    def has_holes(self) -> bool: ...
    @property
    def point_count(self) -> int: ...
    def buffer(self, dist: float) -> Shape: ...
    def halo(self, dist: float) -> Shape: ...
    def simplify(self) -> Shape: ...
    def union(self, other: Shape) -> Shape: ...
    def difference(self, other: Shape) -> Shape: ...
    def xor(self, other: Shape) -> Shape: ...
    def translate(self, dx: float, dy: float) -> Shape: ...
    def scale(self, sx: float, sy: float, ox: float = 0.0, oy: float = 0.0) -> Shape: ...
    def contains(self, x: float, y: float) -> bool: ...
    def to_svg_d(self) -> str: ...
    def horizontal_span_at(self, y: float) -> float: ...
    def polygons(self) -> list[tuple[_Ring, list[_Ring]]]:
        """List of `(exterior, holes)` rings for introspection / annotate."""
    def __bool__(self) -> bool: ...
