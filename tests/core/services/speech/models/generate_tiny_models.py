#!/usr/bin/env python3
"""Writes tiny random-weight speech models in the shapes the speech library
loads: a NeMo TDT transducer (encoder, decoder, joiner, tokens.txt) and a
NeMo-shaped speaker-embedding extractor. Their outputs mean nothing; they let
the real loading and inference code run.

The joiner ignores its inputs and always favours the same tokens: the letter
token "▁a" most, then blank, then the pieces of the word "zebra". Greedy search
therefore always says "a ...", while modified beam search with "zebra" as a
hotword visibly turns towards it.

Usage: generate_tiny_models.py OUTPUT_MODELS_FOLDER
"""
import os
import sys

import numpy as np
import onnx
from onnx import TensorProto, helper, numpy_helper

OPSET = [helper.make_opsetid("", 17)]
RNG = np.random.default_rng(7)

FEAT_DIM = 80
ENC_DIM = 16
PRED_HIDDEN = 8
PRED_LAYERS = 1
DURATIONS = 5
LETTERS = "abcdefghijklmnopqrstuvwxyz"
TOKENS = ["<unk>"] + ["\u2581" + c for c in LETTERS] + list(LETTERS)
VOCAB = len(TOKENS)  # blank not counted
BLANK = VOCAB


def save(graph, path, metadata):
    model = helper.make_model(graph, opset_imports=OPSET, producer_name="tandiq-tests")
    model.ir_version = 8
    for key, value in metadata.items():
        entry = model.metadata_props.add()
        entry.key = key
        entry.value = str(value)
    onnx.checker.check_model(model)
    onnx.save(model, path)


def const(name, array):
    return numpy_helper.from_array(np.asarray(array), name)


def encoder(path):
    weight = RNG.normal(0, 0.1, (FEAT_DIM, ENC_DIM)).astype(np.float32)
    nodes = [
        helper.make_node("Transpose", ["audio_signal"], ["btf"], perm=[0, 2, 1]),
        helper.make_node("MatMul", ["btf", "w"], ["btd"]),
        helper.make_node("Transpose", ["btd"], ["bdt"], perm=[0, 2, 1]),
        helper.make_node("Slice", ["bdt", "start", "end", "axis", "step"], ["outputs"]),
        helper.make_node("Add", ["length", "seven"], ["length7"]),
        helper.make_node("Div", ["length7", "eight"], ["encoded_lengths"]),
    ]
    graph = helper.make_graph(
        nodes, "encoder",
        [helper.make_tensor_value_info("audio_signal", TensorProto.FLOAT, ["B", FEAT_DIM, "T"]),
         helper.make_tensor_value_info("length", TensorProto.INT64, ["B"])],
        [helper.make_tensor_value_info("outputs", TensorProto.FLOAT, ["B", ENC_DIM, "T2"]),
         helper.make_tensor_value_info("encoded_lengths", TensorProto.INT64, ["B"])],
        [const("w", weight), const("start", np.array([0], np.int64)),
         const("end", np.array([2**62], np.int64)), const("axis", np.array([2], np.int64)),
         const("step", np.array([8], np.int64)), const("seven", np.array([7], np.int64)),
         const("eight", np.array([8], np.int64))])
    save(graph, path, {
        "vocab_size": VOCAB, "subsampling_factor": 8, "normalize_type": "per_feature",
        "pred_rnn_layers": PRED_LAYERS, "pred_hidden": PRED_HIDDEN, "feat_dim": FEAT_DIM,
        "url": "tiny-tdt-for-tests", "model_type": "EncDecRNNTBPEModel",
    })


def decoder(path):
    table = RNG.normal(0, 0.1, (VOCAB + 1, PRED_HIDDEN)).astype(np.float32)
    nodes = [
        helper.make_node("Gather", ["table", "targets"], ["b1h"]),
        helper.make_node("Transpose", ["b1h"], ["outputs"], perm=[0, 2, 1]),
        helper.make_node("Identity", ["target_length"], ["prednet_lengths"]),
        helper.make_node("Identity", ["states.1"], ["states"]),
        helper.make_node("Identity", ["onnx::Slice_3"], ["162"]),
    ]
    state = ["L", "B", PRED_HIDDEN]
    graph = helper.make_graph(
        nodes, "decoder",
        [helper.make_tensor_value_info("targets", TensorProto.INT32, ["B", 1]),
         helper.make_tensor_value_info("target_length", TensorProto.INT32, ["B"]),
         helper.make_tensor_value_info("states.1", TensorProto.FLOAT, state),
         helper.make_tensor_value_info("onnx::Slice_3", TensorProto.FLOAT, state)],
        [helper.make_tensor_value_info("outputs", TensorProto.FLOAT, ["B", PRED_HIDDEN, 1]),
         helper.make_tensor_value_info("prednet_lengths", TensorProto.INT32, ["B"]),
         helper.make_tensor_value_info("states", TensorProto.FLOAT, state),
         helper.make_tensor_value_info("162", TensorProto.FLOAT, state)],
        [const("table", table)])
    save(graph, path, {})


def joiner(path):
    width = VOCAB + 1 + DURATIONS
    bias = np.full((width,), -4.0, np.float32)
    bias[TOKENS.index("\u2581a")] = 3.0
    bias[BLANK] = 2.0
    for piece in ["\u2581z", "e", "b", "r", "a"]:
        bias[TOKENS.index(piece)] = 1.5
    bias[VOCAB + 1:] = -4.0
    bias[VOCAB + 1 + 1] = 4.0  # duration 1: one frame per symbol
    enc_w = RNG.normal(0, 0.01, (ENC_DIM, width)).astype(np.float32)
    dec_w = RNG.normal(0, 0.01, (PRED_HIDDEN, width)).astype(np.float32)
    nodes = [
        helper.make_node("Reshape", ["encoder_outputs", "enc_shape"], ["enc"]),
        helper.make_node("Reshape", ["decoder_outputs", "dec_shape"], ["dec"]),
        helper.make_node("MatMul", ["enc", "enc_w"], ["e"]),
        helper.make_node("MatMul", ["dec", "dec_w"], ["d"]),
        helper.make_node("Add", ["e", "d"], ["ed"]),
        helper.make_node("Add", ["ed", "bias"], ["logits"]),
        helper.make_node("Reshape", ["logits", "out_shape"], ["outputs"]),
    ]
    graph = helper.make_graph(
        nodes, "joiner",
        [helper.make_tensor_value_info("encoder_outputs", TensorProto.FLOAT, ["B", ENC_DIM, 1]),
         helper.make_tensor_value_info("decoder_outputs", TensorProto.FLOAT, ["B", PRED_HIDDEN, 1])],
        [helper.make_tensor_value_info("outputs", TensorProto.FLOAT, ["B", 1, 1, width])],
        [const("enc_shape", np.array([-1, ENC_DIM], np.int64)),
         const("dec_shape", np.array([-1, PRED_HIDDEN], np.int64)),
         const("out_shape", np.array([-1, 1, 1, width], np.int64)),
         const("enc_w", enc_w), const("dec_w", dec_w), const("bias", bias)])
    save(graph, path, {})


def tokens(path):
    with open(path, "w", encoding="utf-8") as out:
        for index, token in enumerate(TOKENS + ["<blk>"]):
            out.write(f"{token} {index}\n")


def speaker(path, dim=32):
    weight = RNG.normal(0, 0.5, (FEAT_DIM, dim)).astype(np.float32)
    head = RNG.normal(0, 0.5, (dim, 4)).astype(np.float32)
    # The embedding is a projection of the average spectral shape (each
    # band's mean level less the mean over all bands), so differently
    # coloured sounds point in different directions.
    nodes = [
        helper.make_node("ReduceMean", ["audio_signal"], ["mean"], axes=[2], keepdims=0),
        helper.make_node("ReduceMean", ["mean"], ["level"], axes=[1], keepdims=1),
        helper.make_node("Sub", ["mean", "level"], ["shape"]),
        helper.make_node("MatMul", ["shape", "w"], ["embs"]),
        helper.make_node("MatMul", ["embs", "head"], ["logits"]),
    ]
    graph = helper.make_graph(
        nodes, "speaker",
        [helper.make_tensor_value_info("audio_signal", TensorProto.FLOAT, ["B", FEAT_DIM, "T"]),
         helper.make_tensor_value_info("length", TensorProto.INT64, ["B"])],
        [helper.make_tensor_value_info("logits", TensorProto.FLOAT, ["B", 4]),
         helper.make_tensor_value_info("embs", TensorProto.FLOAT, ["B", dim])],
        [const("w", weight), const("head", head)])
    save(graph, path, {
        "framework": "nemo", "output_dim": dim, "feat_dim": FEAT_DIM, "sample_rate": 16000,
        "window_size_ms": 25, "window_stride_ms": 10, "language": "English",
        "window_type": "hann", "feature_normalize_type": "",
    })


def without_metadata(source, key, path):
    """The model without one metadata entry: well-formed ONNX that passes
    every check of ours, but the speech library ends its process on it."""
    model = onnx.load(source)
    kept = [entry for entry in model.metadata_props if entry.key != key]
    del model.metadata_props[:]
    model.metadata_props.extend(kept)
    onnx.save(model, path)


def main():
    out = sys.argv[1]
    folder = os.path.join(out, "sherpa-onnx-nemo-parakeet-tdt-0.6b-v2-int8")
    os.makedirs(folder, exist_ok=True)
    os.makedirs(os.path.join(out, "speaker"), exist_ok=True)
    encoder(os.path.join(folder, "encoder.int8.onnx"))
    decoder(os.path.join(folder, "decoder.int8.onnx"))
    joiner(os.path.join(folder, "joiner.int8.onnx"))
    tokens(os.path.join(folder, "tokens.txt"))
    speaker(os.path.join(out, "speaker", "nemo_en_titanet_small.onnx"))
    os.makedirs(os.path.join(out, "damaged"), exist_ok=True)
    without_metadata(os.path.join(folder, "encoder.int8.onnx"), "pred_hidden",
                     os.path.join(out, "damaged", "encoder-without-pred-hidden.onnx"))
    without_metadata(os.path.join(out, "speaker", "nemo_en_titanet_small.onnx"), "output_dim",
                     os.path.join(out, "damaged", "speaker-without-output-dim.onnx"))


if __name__ == "__main__":
    main()
