-- Accounts, one-time codes, PKCE flow states, sessions and refresh tokens.
create schema if not exists auth;

create table auth.users (
  id uuid primary key default gen_random_uuid(),
  email text unique,
  user_metadata jsonb not null default '{}'::jsonb,
  is_anonymous boolean not null default false,
  email_confirmed_at timestamptz,
  last_sign_in_at timestamptz,
  -- Test control: lifetime in seconds of access tokens issued from now on.
  access_token_lifetime integer,
  created_at timestamptz not null default now(),
  updated_at timestamptz not null default now()
);

-- One pending code per address; a new request replaces the old code.
create table auth.one_time_codes (
  email text primary key,
  user_id uuid not null references auth.users (id) on delete cascade,
  code text not null,
  link_token text not null unique,
  code_challenge text,
  code_challenge_method text,
  expires_at timestamptz not null,
  created_at timestamptz not null default now()
);

-- A PKCE sign-in waiting for its code exchange.
create table auth.flow_states (
  auth_code uuid primary key,
  user_id uuid not null references auth.users (id) on delete cascade,
  code_challenge text not null,
  code_challenge_method text not null,
  expires_at timestamptz not null,
  used boolean not null default false
);

create table auth.sessions (
  id uuid primary key default gen_random_uuid(),
  user_id uuid not null references auth.users (id) on delete cascade,
  created_at timestamptz not null default now(),
  revoked_at timestamptz
);

create table auth.refresh_tokens (
  token text primary key,
  session_id uuid not null references auth.sessions (id) on delete cascade,
  revoked boolean not null default false,
  parent text,
  created_at timestamptz not null default now()
);
create index refresh_tokens_session on auth.refresh_tokens (session_id);

-- Test control: the next code request for an address is refused this way.
create table auth.otp_refusals (
  email text primary key,
  status integer not null,
  error_code text,
  msg text not null
);
