"""morvik: molecule depiction, multipolygon shapes and graph layout."""

from morvik import _native

__version__ = _native.__version__

__all__ = ["_native", "__version__"]
