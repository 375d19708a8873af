import morvik
import morvik._native as native


def test_version():
    assert native.__version__ == "0.3.0"
    assert morvik.__version__ == "0.3.0"
