"""A small solver of the test scripts' own, independent of the game's: boards are lists of 81 digits
row by row, 0 for an empty cell. The search tries the empty cell with the fewest candidates first."""

PEERS = []
for _i in range(81):
    _r, _c = divmod(_i, 9)
    _p = {_r * 9 + k for k in range(9)} | {k * 9 + _c for k in range(9)}
    _p |= {(3 * (_r // 3) + a) * 9 + 3 * (_c // 3) + b for a in range(3) for b in range(3)}
    _p.discard(_i)
    PEERS.append(_p)


def board_of(line):
    """A one-line puzzle ('.' or '0' for an empty cell) as a board."""
    return [0 if ch in ".0" else int(ch) for ch in line]


def candidates(board, i):
    seen = {board[p] for p in PEERS[i]}
    return [d for d in range(1, 10) if d not in seen]


def _fewest(board):
    """The empty cell with the fewest candidates and those candidates, or (-1, None) on a full board."""
    best, best_cands = -1, None
    for i in range(81):
        if board[i] == 0:
            cands = candidates(board, i)
            if best_cands is None or len(cands) < len(best_cands):
                best, best_cands = i, cands
                if not cands:
                    break
    return best, best_cands


def count_solutions(board, limit=2):
    """The board's solutions, counted up to limit; 0 where two digits already clash."""
    cells = list(board)
    if any(cells[i] and cells[i] in {cells[p] for p in PEERS[i]} for i in range(81)):
        return 0

    def search():
        best, cands = _fewest(cells)
        if best < 0:
            return 1
        found = 0
        for d in cands:
            cells[best] = d
            found += search()
            if found >= limit:
                break
        cells[best] = 0
        return found

    return search()


def solve(board):
    """Fills the board in place with a solution and returns True, or leaves it and returns False."""
    best, cands = _fewest(board)
    if best < 0:
        return True
    for d in cands:
        board[best] = d
        if solve(board):
            return True
    board[best] = 0
    return False
