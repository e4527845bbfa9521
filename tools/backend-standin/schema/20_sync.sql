-- Synchronised rows: the latest change of every row of every account. A row
-- changed again keeps its place by key and takes a new sequence number, so a
-- pull from 0 gives the whole history in its newest form (deletions included).
create schema if not exists sync;

-- Per account, the last sequence number handed out. Its row is locked for the
-- whole push, so an account's pushes commit one after another and their
-- numbers rise in commit order: a pull can never see a later number before an
-- earlier one is committed.
create table sync.accounts (
  user_id uuid primary key references auth.users (id) on delete cascade,
  last_seq bigint not null default 0
);

-- No foreign key to the users here: the account row above already ties the
-- account to a user, and the check per row would slow every push.
create table sync.sync_rows (
  user_id uuid not null,
  tbl text not null,
  uid text not null,
  data jsonb,
  deleted boolean not null,
  updated_at timestamptz not null,
  seq bigint not null,
  primary key (user_id, tbl, uid)
);
create unique index sync_rows_by_seq on sync.sync_rows (user_id, seq);

-- Stores a batch of changes for one account in one transaction. Within the
-- batch the last change of a key counts; a change older than the stored one
-- (by the client's time) does not replace it (last writer wins).
create function sync.push(p_user uuid, p_rows jsonb) returns void
language plpgsql as $$
declare
  v_last bigint;
  v_count bigint;
begin
  insert into sync.accounts (user_id) values (p_user) on conflict (user_id) do nothing;
  select last_seq into v_last from sync.accounts where user_id = p_user for update;

  with numbered as (
    select r.value as change, r.ordinality as position
    from jsonb_array_elements(p_rows) with ordinality as r (value, ordinality)
  ), latest as (
    select distinct on (change->>'tbl', change->>'uid') change, position
    from numbered
    order by change->>'tbl', change->>'uid', position desc
  )
  insert into sync.sync_rows as stored (user_id, tbl, uid, data, deleted, updated_at, seq)
  select p_user, change->>'tbl', change->>'uid',
         case when jsonb_typeof(change->'data') = 'object' then change->'data' end,
         (change->>'deleted')::boolean, (change->>'updated_at')::timestamptz,
         v_last + position
  from latest
  order by position
  on conflict (user_id, tbl, uid) do update
    set data = excluded.data, deleted = excluded.deleted,
        updated_at = excluded.updated_at, seq = excluded.seq
    where excluded.updated_at >= stored.updated_at;

  v_count := jsonb_array_length(p_rows);
  update sync.accounts set last_seq = v_last + v_count where user_id = p_user;
end;
$$;
