# Three nested boxes and an implication chain: p1 -> p2 -> p3 groups as (p1 -> p2) -> p3.
begin
[r1] [r1] [r1] ( p1 -> p2 -> p3 )
end
