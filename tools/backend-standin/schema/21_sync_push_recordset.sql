-- The push reads its batch with jsonb_to_recordset: one pass turns the whole
-- array into typed rows, instead of taking every field out of every change
-- one by one. What it stores is unchanged: the account's counter row is locked
-- for the whole push (numbers rise in commit order), the last change of a key
-- in the batch counts, and an older change (by the client's time) does not
-- replace a newer stored one.
create or replace function sync.push(p_user uuid, p_rows jsonb) returns void
language plpgsql as $$
declare
  v_last bigint;
begin
  insert into sync.accounts (user_id) values (p_user) on conflict (user_id) do nothing;
  select last_seq into v_last from sync.accounts where user_id = p_user for update;

  insert into sync.sync_rows as stored (user_id, tbl, uid, data, deleted, updated_at, seq)
  select distinct on (r.tbl, r.uid)
         p_user, r.tbl, r.uid,
         case when jsonb_typeof(r.data) = 'object' then r.data end,
         r.deleted, r.updated_at, v_last + r.position
  from rows from (jsonb_to_recordset(p_rows)
                  as (tbl text, uid text, data jsonb, deleted boolean, updated_at timestamptz))
       with ordinality as r (tbl, uid, data, deleted, updated_at, position)
  order by r.tbl, r.uid, r.position desc
  on conflict (user_id, tbl, uid) do update
    set data = excluded.data, deleted = excluded.deleted,
        updated_at = excluded.updated_at, seq = excluded.seq
    where excluded.updated_at >= stored.updated_at;

  update sync.accounts set last_seq = v_last + jsonb_array_length(p_rows) where user_id = p_user;
end;
$$;
