c a generating relation: S4 closes it under reflexivity and transitivity
s SATISFIABLE
v 2 3
v 1 -2 0
v 1 -2 0
v 1 2 0
v r w0 w1
v r w1 w2
