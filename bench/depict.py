"""Molecule painting throughput: depict_molecule against RDKit's SVG drawer.

Paints one set of drug-like molecules with morvik._native.depict_molecule (MoleculeIn JSON text
in, Scene JSON text out) and with RDKit's MolDraw2DSVG (the molecule with its 2-D coordinates in,
SVG text out), both warm, in this one process, and prints molecules per second of each (the best
of several runs over the whole set, the two painters taking turns) and their ratio, with the
median over the rounds of the ratio of the two painters' times in each round. The 2-D coordinates come from RDKit's depiction and are converted to MoleculeIn: 20 px per
bond length, y flipped, kekulized bonds, wedges from RDKit's wedging, formal charges, and labels
with the hydrogens of heteroatoms ("OH", "NH2").

Without RDKit the molecules are generated here (rings with chains) and only depict_molecule is
timed.

Run: PYTHONPATH=build-<name>/python python3 bench/depict.py
(RDKit: pip install rdkit)
"""

import json
import math
import sys
import time

import morvik._native as n

SMILES = [
    ("aspirin", "CC(=O)Oc1ccccc1C(=O)O"),
    ("caffeine", "Cn1cnc2c1c(=O)n(C)c(=O)n2C"),
    ("ibuprofen", "CC(C)Cc1ccc(cc1)[C@@H](C)C(=O)O"),
    ("paracetamol", "CC(=O)Nc1ccc(O)cc1"),
    ("penicillin G", "CC1([C@@H](N2[C@H](S1)[C@@H](C2=O)NC(=O)Cc3ccccc3)C(=O)O)C"),
    ("morphine", "CN1CC[C@]23[C@@H]4[C@H]1CC5=C2C(=C(C=C5)O)O[C@H]3[C@H](C=C4)O"),
    ("atorvastatin",
     "CC(C)c1c(C(=O)Nc2ccccc2)c(-c2ccccc2)c(-c2ccc(F)cc2)n1CC[C@@H](O)C[C@@H](O)CC(=O)O"),
    ("imatinib", "Cc1ccc(NC(=O)c2ccc(CN3CCN(C)CC3)cc2)cc1Nc1nccc(-c2cccnc2)n1"),
    ("sildenafil", "CCCc1nn(C)c2c(=O)[nH]c(-c3cc(S(=O)(=O)N4CCN(C)CC4)ccc3OCC)nc12"),
    ("diazepam", "CN1C(=O)CN=C(c2ccccc2)c2cc(Cl)ccc21"),
    ("ciprofloxacin", "OC(=O)C1=CN(C2CC2)c2cc(N3CCNCC3)c(F)cc2C1=O"),
    ("metformin", "CN(C)C(=N)NC(N)=N"),
    ("omeprazole", "COc1ccc2[nH]c(nc2c1)S(=O)Cc1ncc(C)c(OC)c1C"),
    ("warfarin", "CC(=O)CC(c1ccccc1)c1c(O)c2ccccc2oc1=O"),
    ("tamoxifen", "CC/C(=C(\\c1ccccc1)c1ccc(OCCN(C)C)cc1)c1ccccc1"),
    ("cholesterol",
     "C[C@H](CCCC(C)C)[C@H]1CC[C@@H]2[C@@]1(CC[C@H]3[C@H]2CC=C4[C@@]3(CC[C@@H](C4)O)C)C"),
    ("nicotine", "CN1CCC[C@H]1c1cccnc1"),
    ("loratadine", "CCOC(=O)N1CCC(=C2c3ccc(Cl)cc3CCc3cccnc32)CC1"),
    ("choline", "C[N+](C)(C)CCO"),
    ("glycine zwitterion", "[NH3+]CC(=O)[O-]"),
    ("oseltamivir", "CCC(CC)O[C@@H]1C=C(C[C@@H]([C@H]1NC(C)=O)N)C(=O)OCC"),
    ("losartan", "CCCCc1nc(Cl)c(CO)n1Cc1ccc(-c2ccccc2-c2nnn[nH]2)cc1"),
    ("cisplatin-like", "N.N.Cl[Pt]Cl"),
    ("sumatriptan", "CNS(=O)(=O)Cc1ccc2[nH]cc(CCN(C)C)c2c1"),
]

BOND_PX = 20.0
RDKIT_BOND_LENGTH = 1.5


def rdkit_molecules():
    from rdkit import Chem
    from rdkit.Chem import rdDepictor

    out = []
    for name, smiles in SMILES:
        mol = Chem.MolFromSmiles(smiles)
        rdDepictor.Compute2DCoords(mol)
        Chem.WedgeMolBonds(mol, mol.GetConformer())
        out.append((name, mol))
    return out


def molecule_in(mol):
    """MoleculeIn JSON text of an RDKit molecule with 2-D coordinates."""
    from rdkit import Chem

    kekule = Chem.Mol(mol)
    Chem.Kekulize(kekule, clearAromaticFlags=True)
    conf = kekule.GetConformer()
    factor = BOND_PX / RDKIT_BOND_LENGTH
    atoms = []
    for atom in kekule.GetAtoms():
        pos = conf.GetAtomPosition(atom.GetIdx())
        record = {"index": atom.GetIdx(), "element": atom.GetSymbol(),
                  "x": pos.x * factor, "y": -pos.y * factor, "charge": atom.GetFormalCharge()}
        hydrogens = atom.GetTotalNumHs()
        if atom.GetSymbol() not in ("C", "H") and hydrogens:
            record["label"] = atom.GetSymbol() + "H" + (str(hydrogens) if hydrogens > 1 else "")
        atoms.append(record)
    stereo_of = {Chem.BondDir.BEGINWEDGE: "up", Chem.BondDir.BEGINDASH: "down",
                 Chem.BondDir.UNKNOWN: "either"}
    bonds = []
    for bond in kekule.GetBonds():
        record = {"index": bond.GetIdx(), "begin": bond.GetBeginAtomIdx(),
                  "end": bond.GetEndAtomIdx(), "order": bond.GetBondTypeAsDouble()}
        stereo = stereo_of.get(mol.GetBondWithIdx(bond.GetIdx()).GetBondDir())
        if stereo:
            record["stereo"] = stereo
        bonds.append(record)
    return json.dumps({"atoms": atoms, "bonds": bonds})


def generated_molecules():
    """Rings with chains and a few heteroatoms, for runs without RDKit."""
    out = []
    for k in range(len(SMILES)):
        atoms, bonds = [], []
        rings = 1 + k % 3
        for r in range(rings):
            base = len(atoms)
            cx = r * 2 * BOND_PX * math.cos(math.pi / 6)
            for i in range(6):
                a = math.pi / 6 + i * math.pi / 3
                atoms.append({"index": base + i, "x": cx + BOND_PX * math.cos(a),
                              "y": BOND_PX * math.sin(a)})
            for i in range(6):
                bonds.append({"index": len(bonds), "begin": base + i,
                              "end": base + (i + 1) % 6, "order": 2.0 if i % 2 == 0 else 1.0})
        tail = 0
        for c in range(4 + k % 5):
            atoms.append({"index": len(atoms), "x": -BOND_PX * (c + 1),
                          "y": (c % 2) * BOND_PX * 0.5,
                          **({"label": "OH"} if c % 3 == 2 else {})})
            bonds.append({"index": len(bonds), "begin": tail, "end": len(atoms) - 1,
                          "order": 1.0})
            tail = len(atoms) - 1
        out.append((f"generated {k}", json.dumps({"atoms": atoms, "bonds": bonds})))
    return out


def per_second(count, call, min_time=1.0):
    """Calls call() (which paints `count` molecules) until min_time has passed; molecules/s."""
    call()  # warm
    rounds, start = 0, time.perf_counter()
    while True:
        call()
        rounds += 1
        elapsed = time.perf_counter() - start
        if elapsed >= min_time:
            return rounds * count / elapsed


def interleaved_per_second(count, ours, theirs, rounds=41):
    """Molecules/s of both painters from the best of `rounds` alternating runs of each over the
    `count` molecules, and the median over the rounds of the ratio of their two times: on a
    shared machine, whose speed drifts from one moment to the next, the load then weighs on both
    alike."""
    ours(), theirs()  # warm
    best_ours = best_theirs = float("inf")
    ratios = []
    for _ in range(rounds):
        start = time.perf_counter()
        ours()
        middle = time.perf_counter()
        theirs()
        end = time.perf_counter()
        best_ours = min(best_ours, middle - start)
        best_theirs = min(best_theirs, end - middle)
        ratios.append((end - middle) / (middle - start))
    ratios.sort()
    return count / best_ours, count / best_theirs, ratios[len(ratios) // 2]


def main():
    try:
        molecules = rdkit_molecules()
    except ImportError:
        print("RDKit is not importable (pip install rdkit): timing depict_molecule alone "
              "on generated molecules")
        texts = [text for _, text in generated_molecules()]
        rate = per_second(len(texts), lambda: [n.depict_molecule(t) for t in texts])
        print(f"depict_molecule: {rate:10,.0f} molecules/s")
        return 0

    from rdkit.Chem.Draw import rdMolDraw2D

    texts = [molecule_in(mol) for _, mol in molecules]
    atoms = sum(len(json.loads(t)["atoms"]) for t in texts)
    print(f"{len(texts)} drug-like molecules, {atoms / len(texts):.1f} atoms on average")

    def rdkit_all():
        for _, mol in molecules:
            drawer = rdMolDraw2D.MolDraw2DSVG(300, 300)
            drawer.DrawMolecule(mol)
            drawer.FinishDrawing()
            drawer.GetDrawingText()

    ours, theirs, median_ratio = interleaved_per_second(
        len(texts), lambda: [n.depict_molecule(t) for t in texts], rdkit_all)
    print(f"depict_molecule:     {ours:10,.0f} molecules/s")
    print(f"RDKit MolDraw2DSVG:  {theirs:10,.0f} molecules/s")
    print(f"ratio (depict / RDKit): {ours / theirs:.2f} of the best rates, "
          f"{median_ratio:.2f} median of the rounds")

    slowest = sorted(((time_one(t), name) for (name, _), t in zip(molecules, texts)),
                     reverse=True)[:3]
    print("slowest for depict_molecule: " +
          ", ".join(f"{name} {ms:.2f} ms" for ms, name in slowest))
    return 0


def time_one(text, repeats=5):
    best = float("inf")
    for _ in range(repeats):
        start = time.perf_counter()
        n.depict_molecule(text)
        best = min(best, time.perf_counter() - start)
    return best * 1e3


if __name__ == "__main__":
    sys.exit(main())
