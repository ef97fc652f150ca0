# Some successor of the first world makes p1 true, every successor makes p1 or p2 true,
# and p3 is false in the first world.
begin
<r1> p1 & [r1] ( p1 | p2 ) & ~ p3
end
